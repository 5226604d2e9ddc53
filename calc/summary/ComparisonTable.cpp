#include "summary/ComparisonTable.h"

#include "base/LoanRules.h"

#include <optional>

namespace {

using PlanSummary::Cents;
using PlanSummary::Comparison;
using PlanSummary::Figures;

const char *const NoFigure = "—";

// The figures of one column; nothing for the other method that could not run.
using Column = const Figures *;

struct Cells
{
    std::string_view decimalSeparator;

    TableCell money(const std::optional<Cents> &amount) const
    {
        return amount ? CentsTableCell(*amount, decimalSeparator) : TextCell(NoFigure);
    }
    TableCell money(Column column, Cents Figures::*figure) const
    {
        return column ? money(column->*figure) : TextCell(NoFigure);
    }
    TableCell instalment(Column column, std::optional<Cents> Figures::*figure) const
    {
        return column ? money(column->*figure) : TextCell(NoFigure);
    }
    static TableCell count(Column column)
    {
        return column ? IntegerCell(column->instalments) : TextCell(NoFigure);
    }
    static TableCell lastDue(Column column)
    {
        return column ? DateTableCell(column->lastDue) : TextCell(NoFigure);
    }
};

Column OtherOf(const Comparison &c)
{
    return c.otherMethod ? &*c.otherMethod : nullptr;
}

// 按合同入账 names the instalment due now, 当前月供, as later repricings
// change the one after the last event; the last instalment, 末期月供,
// follows where any column's differs from it.
bool LastDiffersFromCurrent(const Comparison &c)
{
    const auto differs = [](Column f) { return f && f->lastInstalment != f->currentInstalment; };
    return differs(&c.without) || differs(&c.with) || differs(OtherOf(c));
}

// 按期试算 names the instalment the last event leaves, 末次调整后月供, as
// no repricing changes it later.
// An instalment row: its label, the figure it names and what the plan
// lowers it by.
struct InstalmentRow
{
    const char *label;
    std::optional<Cents> Figures::*figure;
    std::optional<Cents> lower;
};

std::vector<InstalmentRow> InstalmentRows(const Comparison &c)
{
    std::vector<InstalmentRow> rows{
        {"首期月供", &Figures::firstInstalment, c.lowerFirstInstalment}};
    if (c.byContract) {
        rows.push_back({"当前月供", &Figures::currentInstalment, c.lowerCurrentInstalment});
        if (LastDiffersFromCurrent(c))
            rows.push_back({"末期月供", &Figures::lastInstalment, c.lowerLastInstalment});
    } else {
        rows.push_back({"末次调整后月供", &Figures::instalmentAfterLastEvent,
                        c.lowerInstalmentAfterLastEvent});
    }
    return rows;
}

// 违约金 and what is saved net of it are shown where the plan is charged any.
bool ChargesPenalty(const Comparison &c)
{
    return c.with.penalty != 0 || c.without.penalty != 0;
}

std::vector<std::vector<TableCell>> ScreenRows(const Comparison &c, const Cells &cells)
{
    const Column columns[] = {&c.with, &c.without, OtherOf(c)};
    const auto row = [&](const char *label, auto cellOf) {
        std::vector<TableCell> texts{TextCell(label)};
        for (Column column : columns)
            texts.push_back(cellOf(column));
        return texts;
    };
    std::vector<std::vector<TableCell>> rows;
    for (const InstalmentRow &instalment : InstalmentRows(c)) {
        rows.push_back(row(instalment.label,
                           [&](Column f) { return cells.instalment(f, instalment.figure); }));
    }
    rows.push_back(row("还款期数", &Cells::count));
    rows.push_back(row("最后还款日", &Cells::lastDue));
    rows.push_back(
        row("总利息", [&](Column f) { return cells.money(f, &Figures::totalInterest); }));
    rows.push_back(row("还款总额", [&](Column f) { return cells.money(f, &Figures::totalPaid); }));
    // Worked out from the interest as shown, as the copy's 节省利息 is.
    rows.push_back(row("节省利息", [&](Column f) {
        return f ? cells.money(c.without.totalInterest - f->totalInterest) : TextCell(NoFigure);
    }));
    if (ChargesPenalty(c)) {
        rows.push_back(row("违约金", [&](Column f) { return cells.money(f, &Figures::penalty); }));
        rows.push_back(row("净节省", [&](Column f) {
            return f ? cells.money(PlanSummary::NetSaved(c.without, *f)) : TextCell(NoFigure);
        }));
    }
    return rows;
}

std::vector<std::vector<TableCell>> CopyRows(const Comparison &c, const Cells &cells)
{
    const Column other = OtherOf(c);
    std::vector<std::vector<TableCell>> rows;
    // An instalment there may be none of: "—" then, as for the other method
    // that could not run.
    for (const InstalmentRow &row : InstalmentRows(c)) {
        rows.push_back({TextCell(row.label), cells.instalment(&c.without, row.figure),
                        cells.instalment(&c.with, row.figure), cells.money(row.lower),
                        cells.instalment(other, row.figure)});
    }
    const auto moneyRow = [&](const char *label, Cents Figures::*figure, Cents lower) {
        return std::vector<TableCell>{TextCell(label), cells.money(&c.without, figure),
                                      cells.money(&c.with, figure), cells.money(lower),
                                      cells.money(other, figure)};
    };
    rows.push_back(moneyRow("总利息", &Figures::totalInterest, c.savedInterest));
    rows.push_back(moneyRow("还款总额", &Figures::totalPaid, c.savedPaid));
    rows.push_back({TextCell("还款期数"), Cells::count(&c.without), Cells::count(&c.with),
                    IntegerCell(c.fewerInstalments), Cells::count(other)});
    rows.push_back({TextCell("最后还款日"), Cells::lastDue(&c.without), Cells::lastDue(&c.with),
                    TextCell(NoFigure), Cells::lastDue(other)});
    if (ChargesPenalty(c)) {
        rows.push_back(moneyRow("违约金", &Figures::penalty, c.without.penalty - c.with.penalty));
        rows.push_back({TextCell("净节省"), TextCell(NoFigure), TextCell(NoFigure),
                        cells.money(c.netSaved), TextCell(NoFigure)});
    }
    return rows;
}

} // namespace

ComparisonTable MakeComparisonTable(const PlanSummary::Comparison &comparison,
                                    const std::string &otherMethod, ComparisonLayout layout,
                                    std::string_view decimalSeparator)
{
    const Cells cells{decimalSeparator};
    if (layout == ComparisonLayout::Screen) {
        return {{"项目", "本方案", WithoutEventsHeading(comparison), otherMethod},
                ScreenRows(comparison, cells)};
    }
    return {{"项目", WithoutEventsHeading(comparison), "本方案", "减少", otherMethod},
            CopyRows(comparison, cells)};
}

std::string WithoutEventsHeading(const PlanSummary::Comparison &comparison)
{
    return comparison.repricedWithoutEvents ? "原还款计划（含重定价）" : "原还款计划";
}

void ClearFigures(ComparisonTable &table)
{
    // The other method's heading names the method of the last plan.
    table.header.back().clear();
    for (std::vector<TableCell> &row : table.rows) {
        for (std::size_t column = 1; column < row.size(); ++column)
            row[column] = TextCell({});
    }
}

std::string OtherMethodHeading(const RepaymentPlan::Plan &plan)
{
    return LoanRules::OtherMethodHeading(plan.repayMethod);
}

std::string OtherMethodHeading(const ContractPlan::Plan &plan)
{
    // The loans share one method; the form sets it for both.
    const bool level =
        !plan.loans.empty() && plan.loans.front().loan.method == Contract::Method::EqualInstalment;
    return LoanRules::OtherMethodHeading(level ? 0 : 1);
}

std::vector<std::string_view> GridTexts(const ComparisonTable &table)
{
    std::vector<std::string_view> texts(table.header.begin(), table.header.end());
    for (const std::vector<TableCell> &row : table.rows) {
        for (const TableCell &cell : row)
            texts.push_back(cell.text);
    }
    return texts;
}
