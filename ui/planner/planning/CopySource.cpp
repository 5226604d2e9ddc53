/*
 * Turns the copy's heading from Qt types into the plain strings and day number of SummaryInputs,
 * and makes schedule captions. The loans, comparison and rates are left for the planner to add.
 */
#include "planner/planning/CopySource.h"

#include "ScheduleReport.h"
#include "base/OleDate.h"

namespace {

// Needs a set date: a null QDate gives 0 for year, month and day.
TDateTime DayNumber(const QDate &date)
{
    return EncodeDate(date.year(), unsigned(date.month()), unsigned(date.day()));
}

} // namespace

SummaryInputs CopySummaryInputs(const CopyHeading &heading, const char *title, const char *basis)
{
    SummaryInputs inputs;
    inputs.title = title;
    inputs.customer = StrippedText(heading.customer).toStdString();
    inputs.copyDate = DayNumber(heading.date);
    inputs.basis = basis;
    for (const QString &event : heading.events)
        inputs.events.push_back(event.toStdString());
    return inputs;
}

QString CopyCaption(const std::string &name)
{
    return QStringLiteral("还款计划：") + QString::fromStdString(name);
}
