/*
 * Joins problem and remedy into one sentence, as UTF-8 for what() and QString for text().
 */
#include "ClerkError.h"

ClerkError::ClerkError(const QString &problem, const QString &remedy)
    : std::runtime_error((problem + QStringLiteral("。") + remedy).toStdString()),
      m_problem(problem), m_remedy(remedy)
{}

QString ClerkError::text() const
{
    return m_problem + QStringLiteral("。") + m_remedy;
}
