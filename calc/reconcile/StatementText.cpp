/*
 * Writes a statement as tab-separated lines in the order its rows are held, each with six columns
 * whether or not its figures are present.
 */
#include "reconcile/StatementText.h"

#include "reconcile/Reconciliation.h"

#include <cstdio>

namespace Reconcile {

std::string statementText(const BankStatement &statement)
{
    std::string text = "还款日期\t月供\t本金\t利息\t剩余本金\t摘要\n";
    for (const StatementRow &row : statement.rows) {
        char day[16];
        std::snprintf(day, sizeof day, "%04d-%02u-%02u", static_cast<int>(row.date.year()),
                      static_cast<unsigned>(row.date.month()),
                      static_cast<unsigned>(row.date.day()));
        text += day;
        for (const std::optional<Cents> &figure :
             {row.payment, row.principal, row.interest, row.balance}) {
            // The tab is written before the figure is tested, so a missing amount leaves an empty
            // cell and the later columns keep their places.
            text += '\t';
            if (figure)
                text += CentsText(*figure);
        }
        text += '\t';
        if (!row.summary.empty())
            text += row.summary;
        else if (row.kind == RowKind::Prepayment)
            text += "提前还款";
        else if (row.kind == RowKind::PayOff)
            text += "结清";
        text += '\n';
    }
    return text;
}

} // namespace Reconcile
