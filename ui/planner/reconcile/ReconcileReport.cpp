/*
 * Turns a reconciliation table into lines of text: the title, the indented input labels and rules,
 * a blank line, then header and rows. Header and rows pass through one padding lambda, so they
 * share the same column widths.
 */
#include "planner/reconcile/ReconcileReport.h"

#include "DisplayText.h"
#include "ScheduleReport.h"

#include <array>

QStringList ReconcileReportLines(const ScheduleTable &table, const QStringList &rules)
{
    const QString &indent = ReportIndent;
    // Date, kind, eight figures, the difference.
    const std::array<int, 10> widths = {16, 9, 12, 12, 12, 12, 12, 12, 13, 13};
    QStringList lines = ReportTitleLines(QString::fromStdString(table.title));
    for (const TableInput &input : table.inputs)
        lines << indent + QString::fromStdString(input.label);
    for (const QString &rule : rules)
        lines << indent + QStringLiteral("  ") + rule;
    lines << QString();
    // The first two cells are padded to stand left, the next eight to stand right. Cells past the
    // tenth follow two spaces at their own length, so a long one shifts no column.
    const auto line = [&widths](const std::vector<QString> &cells) {
        QString text;
        for (std::size_t c = 0; c < cells.size(); ++c) {
            if (c < widths.size())
                text += c < 2 ? PadRight(cells[c], widths[c]) : PadLeft(cells[c], widths[c]);
            else
                text += QStringLiteral("  ") + cells[c];
        }
        return text;
    };
    std::vector<QString> header;
    for (const std::string &name : table.header)
        header.push_back(QString::fromStdString(name));
    lines << indent + line(header);
    // The padded columns take 16 + 9 + 6×12 + 2×13 = 123 positions; the other 17 run under what
    // follows them.
    lines << indent + QString(140, QLatin1Char('-'));
    for (const std::vector<TableCell> &row : table.rows) {
        std::vector<QString> cells;
        // A date cell is formatted from its number, not its text.
        for (const TableCell &cell : row)
            cells.push_back(cell.kind == TableCell::Kind::Date ? DateString(TDateTime(cell.value))
                                                               : QString::fromStdString(cell.text));
        lines << indent + line(cells);
    }
    return lines;
}
