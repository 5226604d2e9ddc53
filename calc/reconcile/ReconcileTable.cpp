/*
 * Lays a finished reconciliation out as a table of text cells. Each row starts with date and kind,
 * then alternates the bank's and the contract's figure in Field order, and ends with the
 * difference in words. The header, the two column functions and the loop that fills the cells all
 * rely on this one layout, so a change to one must be made in the others.
 */
#include "reconcile/ReconcileTable.h"

#include "base/OleDate.h"
#include "contract/ContractPlan.h"

#include <utility>

namespace {

// A figure the bank or the contract shows, blank where there is none.
TableCell Figure(const std::optional<Cents> &cents, std::string_view separator)
{
    return cents ? CentsTableCell(*cents, separator) : TextCell({});
}

} // namespace

int ReconcileBankColumn(Reconcile::Field field)
{
    // Columns 0 and 1 hold date and kind, and each field takes two columns after them: Interest is
    // field 2, so the bank's is 2 + 2 * 2 = 6 and the contract's is 7.
    return 2 + 2 * int(field);
}

int ReconcileContractColumn(Reconcile::Field field)
{
    return 3 + 2 * int(field);
}

std::string DifferenceText(const Reconcile::ReconciledRow &row)
{
    if (!row.bankRow)
        return "银行无此行";
    if (!row.contractRow)
        return "合同无此行";
    if (row.agrees)
        return "一致";
    std::string text;
    for (std::size_t f = 0; f < Reconcile::FieldCount; ++f) {
        // Empty means the bank shows no such figure, which is no difference.
        if (!row.difference[f] || *row.difference[f] == 0)
            continue;
        if (!text.empty())
            text += "；";
        const Contract::Cents d = *row.difference[f];
        // Only the plus is added here; a negative amount is left to CentsText. Bank 3497.46
        // against contract 3497.42 is d = 4, shown as "月供 +0.04".
        text += std::string(Reconcile::fieldName(Reconcile::Field(f))) + " " + (d > 0 ? "+" : "") +
                CentsText(d);
    }
    return text.empty() ? "不同" : text;
}

ScheduleTable MakeReconcileTable(std::string title, std::vector<TableInput> inputs,
                                 const Reconcile::Reconciliation &reconciliation,
                                 std::string_view decimalSeparator)
{
    ScheduleTable table;
    table.sheetName = "对账";
    table.title = std::move(title);
    table.inputs = std::move(inputs);
    table.inputs.push_back({reconciliation.summary, TextCell({}), {}});
    table.header = {"日期",     "类型",     "银行月供", "合同月供", "银行本金", "合同本金",
                    "银行利息", "合同利息", "银行余额", "合同余额", "差额"};
    table.rows.reserve(reconciliation.rows.size());
    for (const Reconcile::ReconciledRow &row : reconciliation.rows) {
        std::vector<TableCell> cells = {DateTableCell(row.date),
                                        TextCell(ContractPlan::KindText(row.kind))};
        for (std::size_t f = 0; f < Reconcile::FieldCount; ++f) {
            cells.push_back(Figure(row.bank[f], decimalSeparator));
            cells.push_back(Figure(row.contract[f], decimalSeparator));
        }
        cells.push_back(TextCell(DifferenceText(row)));
        table.rows.push_back(std::move(cells));
    }
    table.totals = {TextCell("合计"),
                    TextCell(std::to_string(reconciliation.rows.size()) + " 行，" +
                             std::to_string(reconciliation.agreeing) + " 行一致")};
    // Pads with blank cells so that the totals row is as wide as the header.
    table.totals.resize(table.header.size());
    return table;
}
