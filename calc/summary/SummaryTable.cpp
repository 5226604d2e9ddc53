/*
 * Turns the figures of a compared repayment plan into display-ready headings, cells and sentences.
 * MakeSummaryTable fills the table from top to bottom: title and heading lines, one row per loan,
 * the numbered events, the comparison, then the notes. The comparison's header and rows come from
 * MakeComparisonTable, and the annual rate rows are appended after them. Notes words the savings
 * and explains the columns. Nothing is kept between calls, and the decimal separator is handed
 * down to the money texts.
 */
#include "summary/SummaryTable.h"

#include "base/OleDate.h"
#include "contract/ContractPlan.h"
#include "summary/ComparisonTable.h"
#include "summary/PlanAnnualRate.h"

#include <utility>

namespace {

// The magnitude of a saving and the word for its direction.
std::string SavingYuanText(Cents amount, std::string_view decimalSeparator)
{
    // The sign is dropped here because the caller's wording carries it: -70 cents gives "0.70元"
    // after "多付利息".
    return CentsText(amount < 0 ? -amount : amount, decimalSeparator) + "元";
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
        // Only the whole, which has no name, takes the colon; a loan's name runs straight on into
        // the words.
        std::string text = loan + (c.savedInterest < 0 ? "多付利息" : "节省利息") +
                           (loan.empty() ? "：" : "") +
                           SavingYuanText(c.savedInterest, decimalSeparator) + "；";
        // Without a penalty the net clause is left out. The net figure has its own sign test, as
        // interest can be saved while the net is a loss.
        if (c.with.penalty != 0) {
            text += "违约金" + SavingYuanText(c.with.penalty, decimalSeparator) + "；" +
                    (c.netSaved < 0 ? "净多付" : "净节省") +
                    SavingYuanText(c.netSaved, decimalSeparator) + "；";
        }
        // Zero takes the second branch and reads "少还0期".
        if (c.fewerInstalments < 0)
            text += "多还" + std::to_string(-c.fewerInstalments) + "期；";
        else
            text += "少还" + std::to_string(c.fewerInstalments) + "期；";
        return text + "最后还款日" + DateText(c.with.lastDue) + "。";
    };
    // The whole comes first, under an empty name; perLoan may be empty, and then this is the only
    // saving line.
    notes.push_back(saving(c, {}));
    for (const SummaryInputs::LoanSaving &loan : inputs.perLoan)
        notes.push_back(saving(loan.comparison, loan.name));
    if (c.repricedWithoutEvents)
        notes.push_back(WithoutEventsHeading(c) +
                        "：同样的贷款，不提前还款，也不调整利率或加点，只按合同重定价。");
    else
        notes.push_back("原还款计划：同样的贷款，不提前还款，也不调整利率。");
    notes.push_back(inputs.otherMethod + "：提前还款和利率调整照本方案，只改还款方式。");
    if (c.byContract) {
        notes.push_back("当前月供：制表日期之后应还的下一期月供，此前的重定价和调整都已计入。");
        // Said only where this plan has no instalment left but the plan without events still has
        // one; if both lack it, no note is added.
        if (!c.with.currentInstalment && c.without.currentInstalment)
            notes.push_back("当前月供：本方案在制表日期之前已还清，此后不再还款。");
    } else if (!c.with.instalmentAfterLastEvent && c.without.instalmentAfterLastEvent) {
        notes.push_back("末次调整后月供：本方案在最后一次调整时还清，此后不再还款。");
    }
    return notes;
}

} // namespace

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
    if (!inputs.fee.empty())
        table.heading.push_back("手续费：" + inputs.fee + "元（计入年化利率）");

    // Seven labels, in the order of the seven cells pushed for each loan below; change both
    // together.
    table.loanHeader = {"贷款",     "本金（元）", "利率",      "期数",
                        "还款方式", "首期还款日", "末期还款日"};
    for (const SummaryLoan &loan : inputs.loans) {
        table.loans.push_back(
            {TextCell(loan.name), CentsTableCell(loan.principal, decimalSeparator),
             TextCell(loan.rate), IntegerCell(loan.periods), TextCell(loan.method),
             DateTableCell(loan.firstDue), DateTableCell(loan.lastDue)});
    }

    table.eventsCaption = "提前还款和利率调整";
    for (std::size_t i = 0; i < inputs.events.size(); ++i)
        table.events.push_back(std::to_string(i + 1) + ". " + inputs.events[i]);
    // Tested on the finished list, so the placeholder goes in without a number.
    if (table.events.empty())
        table.events.push_back("（无）");

    ComparisonTable comparison = MakeComparisonTable(inputs.comparison, inputs.otherMethod,
                                                     ComparisonLayout::Copy, decimalSeparator);
    table.comparisonHeader = std::move(comparison.header);
    table.comparison = std::move(comparison.rows);
    // These rows must match the column order MakeComparisonTable gave: without the plan, with it,
    // the difference, the other method. The difference is always a dash here.
    if (const auto &rates = inputs.annualRates) {
        // Each label is paired with the function that words its rate, so one loop body builds both
        // rows.
        for (const auto &[label, text] : {std::pair{"年化利率", &PlanAnnualRate::compoundText},
                                          std::pair{"单利年化", &PlanAnnualRate::simpleText}}) {
            table.comparison.push_back({TextCell(label), TextCell(text(rates->without)),
                                        TextCell(text(rates->with)), TextCell("—"),
                                        TextCell(text(rates->otherMethod))});
        }
    }
    table.notes = Notes(inputs, decimalSeparator);
    // Same condition as the two rate rows, so the explanation appears only when they do.
    if (inputs.annualRates) {
        table.notes.push_back("年化利率（IRR，按复利）：含手续费；单利年化为月利率×12。");
    }
    return table;
}
