/*
 * Builds the CSV in memory as one line for the header, one for each row and one for the totals,
 * all through the same lambda, which is given a function to get the text from either plain strings
 * or table cells.
 */
#include "CsvWriter.h"

#include <QLocale>
#include <QString>

namespace {

QByteArray Field(const std::string &text, char separator)
{
    const QByteArray field = QByteArray::fromStdString(text);
    const bool quote = field.contains(separator) || field.contains('"') || field.contains('\r') ||
                       field.contains('\n');
    if (!quote)
        return field;
    // With ";" as separator, a"b;c becomes "a""b;c", while a,b stays unquoted.
    return '"' + QByteArray(field).replace("\"", "\"\"") + '"';
}

} // namespace

QByteArray CsvBytes(const ScheduleTable &table, QChar separator)
{
    const char sep = separator.toLatin1();
    // These three bytes are the UTF-8 byte-order mark and must come before any field.
    QByteArray csv("\xEF\xBB\xBF");
    const auto line = [&csv, sep](const auto &cells, auto textOf) {
        bool first = true;
        for (const auto &cell : cells) {
            if (!first)
                csv += sep;
            csv += Field(textOf(cell), sep);
            first = false;
        }
        csv += "\r\n";
    };
    const auto plain = [](const std::string &text) { return text; };
    const auto shown = [](const TableCell &cell) { return cell.text; };
    line(table.header, plain);
    for (const std::vector<TableCell> &row : table.rows)
        line(row, shown);
    line(table.totals, shown);
    return csv;
}

QChar CsvSeparatorForLocale()
{
    return QLocale::system().decimalPoint() == QStringLiteral(",") ? QLatin1Char(';')
                                                                   : QLatin1Char(',');
}
