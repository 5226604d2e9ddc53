/*
 * Lays out a finished comparison of a repayment plan, with and without its prepayments and rate
 * changes, as table cells and lines of text. MakeSummaryTable fills the table from top to bottom:
 * title and heading lines, loans, events, comparison rows, then notes. ComparisonRows and Notes
 * draw on the same Comparison, so the table and the sentences agree. The figures arrive already
 * worked out, apart from the difference in penalty, which is subtracted here. The decimal
 * separator is handed down to the money formatting, and a missing figure is shown as a dash.
 */
#include "SummaryTable.h"

#include "PlanAnnualRate.h"

#include "ContractPlan.h"
#include "OleDate.h"

#include <utility>

namespace {

using PlanSummary::Cents;

const char *const NoFigure = "—";

using ContractPlan::CentsCell;

// A missing amount becomes a dash and not 0.00, which would read as a real figure.
TableCell OptionalCents(const std::optional<Cents> &amount, std::string_view decimalSeparator)
{
    return amount ? CentsCell(*amount, decimalSeparator) : TextCell(NoFigure);
}

// The magnitude of a saving and the word for its direction.
std::string Yuan(Cents amount, std::string_view decimalSeparator)
{
    // The minus is dropped because the caller has already chosen the word by the sign: -70 cents
    // is told as 多付 with 0.70元.
    return ContractPlan::MoneyText(amount < 0 ? -amount : amount, decimalSeparator) + "元";
}

// Without plan, with plan, the difference and the other method, row by row.
std::vector<std::vector<TableCell>> ComparisonRows(const PlanSummary::Comparison &c,
                                                   std::string_view decimalSeparator)
{
    // Empty when the other method gave no result; the last column then holds dashes, so that rows
    // keep their five cells.
    const std::optional<PlanSummary::Figures> &other = c.otherMethod;
    const auto money = [decimalSeparator](Cents amount) {
        return CentsCell(amount, decimalSeparator);
    };
    const auto otherMoney = [&](Cents PlanSummary::Figures::*figure) {
        // Takes a pointer to the member, not its value, so that `other` is read only after it is
        // known to hold something.
        return other ? money((*other).*figure) : TextCell(NoFigure);
    };
    // An instalment there may be none of: "—" then, as for the other method
    // that could not run.
    const auto instalmentRow = [&](const char *label,
                                   std::optional<Cents> PlanSummary::Figures::*figure,
                                   const std::optional<Cents> &lower) {
        const auto optional = [decimalSeparator](const std::optional<Cents> &amount) {
            return OptionalCents(amount, decimalSeparator);
        };
        // The cells follow the order of comparisonHeader in MakeSummaryTable: label, without,
        // with, difference, other method. A column added or moved here has to change there and in
        // the rows below as well.
        return std::vector<TableCell>{TextCell(label), optional(c.without.*figure),
                                      optional(c.with.*figure), optional(lower),
                                      optional(other ? (*other).*figure : std::nullopt)};
    };
    // The differences are without minus with, under the heading 减少, so a positive figure means the
    // plan costs less or ends sooner. The last due date has no difference and gets a dash.
    std::vector<std::vector<TableCell>> rows = {
        instalmentRow("首期月供", &PlanSummary::Figures::firstInstalment, c.lowerFirstInstalment),
        instalmentRow("末次调整后月供", &PlanSummary::Figures::instalmentAfterLastEvent,
                      c.lowerInstalmentAfterLastEvent),
        {TextCell("总利息"), money(c.without.totalInterest), money(c.with.totalInterest),
         money(c.savedInterest), otherMoney(&PlanSummary::Figures::totalInterest)},
        {TextCell("还款总额"), money(c.without.totalPaid), money(c.with.totalPaid),
         money(c.savedPaid), otherMoney(&PlanSummary::Figures::totalPaid)},
        {TextCell("还款期数"), IntegerCell(c.without.instalments), IntegerCell(c.with.instalments),
         IntegerCell(c.fewerInstalments),
         other ? IntegerCell(other->instalments) : TextCell(NoFigure)},
        {TextCell("最后还款日"), DateTableCell(c.without.lastDue), DateTableCell(c.with.lastDue),
         TextCell(NoFigure), other ? DateTableCell(other->lastDue) : TextCell(NoFigure)},
    };
    // 违约金 and what is saved net of it, where the plan is charged any.
    if (c.with.penalty != 0 || c.without.penalty != 0) {
        // Subtracted in the same direction as the other rows: no penalty without the plan and
        // 500.00 with it shows as -500.00, a cost and not a saving.
        rows.push_back({TextCell("违约金"), money(c.without.penalty), money(c.with.penalty),
                        money(c.without.penalty - c.with.penalty),
                        otherMoney(&PlanSummary::Figures::penalty)});
        // The net saving belongs to the difference column alone, so the others are dashes.
        rows.push_back({TextCell("净节省"), TextCell(NoFigure), TextCell(NoFigure),
                        money(c.netSaved), TextCell(NoFigure)});
    }
    return rows;
}

// The saving in words, for the whole and for each loan, and what the
// columns compare.
std::vector<std::string> Notes(const SummaryInputs &inputs, std::string_view decimalSeparator)
{
    const PlanSummary::Comparison &c = inputs.comparison;
    std::vector<std::string> notes;
    // "节省利息：0.70元；少还1期；最后还款日2026年2月20日。", and for one loan
    // of two "商业贷款节省利息…".
    const auto saving = [decimalSeparator](const PlanSummary::Comparison &c,
                                           const std::string &loan) {
        // The colon follows the words only for the whole plan, where `loan` is empty. A saving of
        // exactly zero counts as 节省, with 0.00元.
        std::string text = loan + (c.savedInterest < 0 ? "多付利息" : "节省利息") +
                           (loan.empty() ? "：" : "") + Yuan(c.savedInterest, decimalSeparator) +
                           "；";
        // Looks at the plan's own penalty, while the penalty rows of the table also appear when
        // only the side without the plan has one.
        if (c.with.penalty != 0) {
            text += "违约金" + Yuan(c.with.penalty, decimalSeparator) + "；" +
                    (c.netSaved < 0 ? "净多付" : "净节省") + Yuan(c.netSaved, decimalSeparator) +
                    "；";
        }
        // The count is negated so that the words carry the direction: -2 is told as 多还2期, and 0 as
        // 少还0期.
        if (c.fewerInstalments < 0)
            text += "多还" + std::to_string(-c.fewerInstalments) + "期；";
        else
            text += "少还" + std::to_string(c.fewerInstalments) + "期；";
        return text + "最后还款日" + DateText(c.with.lastDue) + "。";
    };
    notes.push_back(saving(c, {}));
    // The loans follow the whole in the order given, each sentence opening with the loan's name.
    for (const SummaryInputs::LoanSaving &loan : inputs.perLoan)
        notes.push_back(saving(loan.comparison, loan.name));
    notes.push_back("原还款计划：同样的贷款，不提前还款，也不调整利率。");
    notes.push_back(inputs.otherMethod + "：提前还款和利率调整照本方案，只改还款方式。");
    // Explains the dash in the 末次调整后月供 row when the plan has no such instalment but the side
    // without it does. When both lack one, the note is left out.
    if (!c.with.instalmentAfterLastEvent && c.without.instalmentAfterLastEvent)
        notes.push_back("末次调整后月供：本方案在最后一次调整时还清，此后不再还款。");
    return notes;
}

} // namespace

// An empty name gives an empty line, so the label does not stand alone.
std::string CustomerLine(const std::string &customer)
{
    return customer.empty() ? std::string() : "客户：" + customer;
}

SummaryTable MakeSummaryTable(const SummaryInputs &inputs, std::string_view decimalSeparator)
{
    SummaryTable table;
    table.title = inputs.title;
    table.customer = CustomerLine(inputs.customer);
    table.heading.push_back("制表日期：" + DateText(inputs.copyDate));
    table.heading.push_back("计息口径：" + inputs.basis);
    // The fee is already text and is printed as it comes, without the decimal separator given
    // here.
    if (!inputs.fee.empty())
        table.heading.push_back("手续费：" + inputs.fee + "元（计入年化利率）");

    // Seven headings, matched by position with the seven cells pushed for each loan below.
    table.loanHeader = {"贷款",     "本金（元）", "利率",      "期数",
                        "还款方式", "首期还款日", "末期还款日"};
    for (const SummaryLoan &loan : inputs.loans) {
        table.loans.push_back({TextCell(loan.name), CentsCell(loan.principal, decimalSeparator),
                               TextCell(loan.rate), IntegerCell(loan.periods),
                               TextCell(loan.method), DateTableCell(loan.firstDue),
                               DateTableCell(loan.lastDue)});
    }

    table.eventsCaption = "提前还款和利率调整";
    // Numbered from 1 in the order given: the first event becomes "1. …".
    for (std::size_t i = 0; i < inputs.events.size(); ++i)
        table.events.push_back(std::to_string(i + 1) + ". " + inputs.events[i]);
    // Keeps the caption from standing over an empty list.
    if (table.events.empty())
        table.events.push_back("（无）");

    // The last heading is the same text that opens the other method's note, so a reader can match
    // the two.
    table.comparisonHeader = {"项目", "原还款计划", "本方案", "减少", inputs.otherMethod};
    table.comparison = ComparisonRows(inputs.comparison, decimalSeparator);
    if (const auto &rates = inputs.annualRates) {
        // The formatters are called through one pointer type, so compoundText and simpleText must
        // keep the same signature. Rates are put in as text, and their difference column is a
        // dash.
        for (const auto &[label, text] : {std::pair{"年化利率", &PlanAnnualRate::compoundText},
                                          std::pair{"单利年化", &PlanAnnualRate::simpleText}}) {
            table.comparison.push_back({TextCell(label), TextCell(text(rates->without)),
                                        TextCell(text(rates->with)), TextCell("—"),
                                        TextCell(text(rates->otherMethod))});
        }
    }
    table.notes = Notes(inputs, decimalSeparator);
    // Comes after Notes has filled the list, since that assignment replaces what was there.
    if (inputs.annualRates) {
        table.notes.push_back("年化利率（IRR，按复利）：含手续费；单利年化为月利率×12。");
    }
    return table;
}
