/*
 * Maps a row of cells to the statement columns they name. columnsOf passes each cell to
 * columnNamed, which folds its width, drops a trailing unit and looks for an exact entry in the
 * table of names. No state is kept between calls, and a row that names nothing gives a found() of
 * 0, so one call serves both to test a row and to map a header.
 */
#include "statement/StatementColumns.h"

#include "base/NumberText.h"
#include "statement/StatementValues.h"

#include <algorithm>

namespace Reconcile {

namespace {

struct Name
{
    std::string_view text;
    Column column;
};

// The names banks' web pages, apps and exports use, each for one column.
constexpr Name Names[] = {
    {"还款日期", Column::Date},      {"交易日期", Column::Date},
    {"日期", Column::Date},          {"还款日", Column::Date},
    {"扣款日期", Column::Date},      {"应还日期", Column::Date},
    {"实还日期", Column::Date},      {"入账日期", Column::Date},
    {"应还金额", Column::Payment},   {"月供", Column::Payment},
    {"还款金额", Column::Payment},   {"实还金额", Column::Payment},
    {"月供金额", Column::Payment},   {"应还本息", Column::Payment},
    {"本息合计", Column::Payment},   {"本金", Column::Principal},
    {"归还本金", Column::Principal}, {"应还本金", Column::Principal},
    {"实还本金", Column::Principal}, {"利息", Column::Interest},
    {"归还利息", Column::Interest},  {"应还利息", Column::Interest},
    {"实还利息", Column::Interest},  {"剩余本金", Column::Balance},
    {"贷款余额", Column::Balance},   {"余额", Column::Balance},
    {"本金余额", Column::Balance},   {"剩余贷款本金", Column::Balance},
    {"摘要", Column::Summary},       {"交易类型", Column::Summary},
    {"还款类型", Column::Summary},
};

// "利息（元）" → "利息", "余额 (人民币)" → "余额".
std::string titleWithoutUnit(std::string_view cell)
{
    // Folding comes first, so that the full-width brackets of “利息（元）” match the plain ones below.
    const std::string folded = foldWidth(cell);
    std::string_view title = TrimBlanks(folded);
    if (!title.empty() && title.back() == ')') {
        const std::size_t open = title.rfind('(');
        // A title that is nothing but a bracket, such as “(元)”, keeps it instead of becoming
        // empty.
        if (open != std::string_view::npos && open > 0)
            title = TrimBlanks(title.substr(0, open));
    }
    return std::string(title);
}

} // namespace

int StatementColumns::found() const
{
    return static_cast<int>(
        std::count_if(index.begin(), index.end(), [](const auto &at) { return at.has_value(); }));
}

std::optional<Column> columnNamed(std::string_view title)
{
    const std::string name = titleWithoutUnit(title);
    for (const Name &known : Names) {
        // The whole name must match: a search for part of it would take “剩余本金” for “本金”.
        if (known.text == name)
            return known.column;
    }
    return std::nullopt;
}

StatementColumns columnsOf(const std::vector<Cell> &cells)
{
    StatementColumns columns;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const std::optional<Column> column = columnNamed(cells[i].text);
        if (!column)
            continue;
        const auto at = static_cast<std::size_t>(*column);
        // Position 0 is a real column, so an empty optional is what marks one as not found.
        if (!columns.index[at]) {
            columns.index[at] = i;
            columns.title[at] = titleWithoutUnit(cells[i].text);
        }
    }
    return columns;
}

} // namespace Reconcile
