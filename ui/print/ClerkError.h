#pragma once

#include <QString>

#include <stdexcept>

// A failure the clerk can do something about, in Chinese: what went wrong
// and what to do next. Its text is a finished sentence, shown as it is.
class ClerkError : public std::runtime_error
{
public:
    ClerkError(const QString &problem, const QString &remedy);

    // "磁盘空间不足"
    const QString &problem() const { return m_problem; }
    // "请换一个文件夹或文件名！"
    const QString &remedy() const { return m_remedy; }
    // "<problem>。<remedy>"
    QString text() const;

private:
    QString m_problem;
    QString m_remedy;
};
