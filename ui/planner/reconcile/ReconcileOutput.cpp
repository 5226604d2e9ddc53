/*
 * Prints or exports a reconciliation, after refusing when there is none. Both ways build a table
 * with MakeReconcileTable() and turn it into report lines with ReconcileReportLines(). Export
 * hands over the table as well as the lines, so the rules are given to it twice, once in each
 * shape.
 */
#include "planner/reconcile/ReconcileOutput.h"

#include "DisplayText.h"
#include "Fonts.h"
#include "MessageBoxes.h"
#include "ReportPages.h"
#include "ScheduleExporter.h"
#include "planner/reconcile/ReconcileReport.h"
#include "reconcile/ReconcileTable.h"

#include <QDate>

namespace {

const QString Title = QStringLiteral("中国Zelvane银行按揭贷款对账结果");
const QString JobName = QStringLiteral("Zelvane银行深圳分行按揭对账");

QStringList ReportLines(const Reconcile::Reconciliation &reconciliation, const QStringList &rules)
{
    // The table's inputs stay empty here because the rules are passed beside it, to
    // ReconcileReportLines().
    const ScheduleTable table =
        MakeReconcileTable(Title.toStdString(), {}, reconciliation, LocaleDecimalSeparator());
    return ReconcileReportLines(table, rules);
}

// Returns true when there is nothing to put out, having told the clerk; the callers may
// dereference the reconciliation only after a false.
bool Refused(QWidget *parent, const std::optional<Reconcile::Reconciliation> &reconciliation)
{
    if (reconciliation)
        return false;
    ShowErrorBox(parent, QStringLiteral("还没有对账结果：请先粘贴或打开账单，再点“对账”！"));
    return true;
}

} // namespace

void PrintReconciliation(QWidget *parent,
                         const std::optional<Reconcile::Reconciliation> &reconciliation,
                         const QStringList &rules)
{
    if (Refused(parent, reconciliation))
        return;
    // Made before the question is put, so what is printed is the result as it stood at the click.
    const QStringList lines = ReportLines(*reconciliation, rules);
    if (AskInWindow(parent, QStringLiteral("打印机准备好了吗？")))
        PrintReportLines(lines, SongFont(16), JobName);
}

void ExportReconciliation(QWidget *parent,
                          const std::optional<Reconcile::Reconciliation> &reconciliation,
                          const QStringList &rules)
{
    if (Refused(parent, reconciliation))
        return;
    const QString suggested = QStringLiteral("按揭对账-%1.xlsx")
                                  .arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    ScheduleExporter::exportTo(parent, suggested, [&](ScheduleExporter::Format) {
        std::vector<TableInput> inputs;
        // A rule is one whole sentence, so it goes in as the input's first text with an empty cell
        // beside it.
        for (const QString &rule : rules)
            inputs.push_back({rule.toStdString(), TextCell({}), {}});
        return ScheduleExporter::Content{MakeReconcileTable(Title.toStdString(), std::move(inputs),
                                                            *reconciliation,
                                                            LocaleDecimalSeparator()),
                                         ReportLines(*reconciliation, rules),
                                         SongFont(16),
                                         JobName,
                                         std::nullopt,
                                         std::nullopt};
    });
}
