/*
 * Turns a SummaryTable into the lines of the summary page, from the heading through loans, events
 * and comparison to the notes, calculating no figure itself. LoanSentence words each loan as two
 * lines and ComparisonLine sets the table's header and rows. Both measure text in GBK positions,
 * so that Chinese and ASCII cells line up.
 */
#include "SummaryReport.h"

#include "DisplayText.h"
#include "ScheduleReport.h"

namespace {

QString Text(const std::string &utf8)
{
    return QString::fromStdString(utf8);
}

// The comparison's columns: the label's, then each figure's, right-aligned.
constexpr int LabelWidth = 14;
constexpr int FigureWidth = 17;

// A cell wider than its column is not cut: it shifts the cells after it to the right.
QString ComparisonLine(const std::vector<QString> &cells)
{
    QString line = ReportIndent;
    for (std::size_t column = 0; column < cells.size(); ++column)
        line +=
            column == 0 ? PadRight(cells[column], LabelWidth) : PadLeft(cells[column], FigureWidth);
    return line;
}

} // namespace

// Reads loan[0] to loan[6] unchecked, so the caller has to pass at least seven cells.
QStringList LoanSentence(const std::vector<TableCell> &loan)
{
    // The colon belongs to the name because the second line is indented by its width: "商业贷款："
    // gives 10 spaces.
    const QString name = Text(loan[0].text) + QStringLiteral("：");
    return {name + QStringLiteral("本金") + Text(loan[1].text) + QStringLiteral("元，利率") +
                Text(loan[2].text) + QStringLiteral("，") + Text(loan[3].text) +
                QStringLiteral("期，") + Text(loan[4].text) + QStringLiteral("，"),
            QString(GbkWidth(name), u' ') + QStringLiteral("首期还款日") + Text(loan[5].text) +
                QStringLiteral("，末期还款日") + Text(loan[6].text)};
}

QStringList SummaryReportLines(const SummaryTable &table)
{
    const QString &indent = ReportIndent;
    const QString item = indent + QStringLiteral("  ");
    QStringList lines;
    lines << indent + QStringLiteral("方案汇总");
    for (const std::string &line : table.heading)
        lines << indent + Text(line);
    lines << QString();

    lines << indent + QStringLiteral("贷款");
    for (const std::vector<TableCell> &loan : table.loans) {
        for (const QString &line : LoanSentence(loan))
            lines << item + line;
    }
    lines << QString();

    lines << indent + Text(table.eventsCaption);
    for (const std::string &event : table.events)
        lines << item + Text(event);
    lines << QString();

    lines << indent + QStringLiteral("方案对比");
    std::vector<QString> header;
    for (const std::string &text : table.comparisonHeader)
        header.push_back(Text(text));
    lines << ComparisonLine(header);
    // Sized by the header: three cells give 14 + 17 * 2 = 48 dashes. A row with more cells would
    // run past the rule.
    const QString rule = indent + QString(LabelWidth + FigureWidth * int(header.size() - 1), u'-');
    lines << rule;
    for (const std::vector<TableCell> &row : table.comparison) {
        std::vector<QString> cells;
        for (const TableCell &cell : row)
            cells.push_back(Text(cell.text));
        lines << ComparisonLine(cells);
    }
    lines << rule;
    for (const std::string &note : table.notes)
        lines << indent + Text(note);
    return lines;
}
