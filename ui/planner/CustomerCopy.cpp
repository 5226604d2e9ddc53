/*
 * Builds the customer's copy of a plan from its computed results, for plans by period and plans by
 * contract alike. Each of the two public copy functions gathers a SummaryInputs (heading, loans,
 * comparison, annual rates), has PartsOf make one part for each schedule, and hands both to
 * Assemble. The requested CopyPart runs through the whole path: it decides whether a part carries
 * a paged section or a table, and whether Assemble fills the pages or the workbook and the CSV
 * table. The templates let both kinds of plan share the same steps although their schedule and
 * result types differ.
 */
#include "planner/CustomerCopy.h"

#include "DisplayText.h"
#include "QDateDays.h"
#include "ScheduleReport.h"
#include "SummaryReport.h"
#include "base/LoanRules.h"
#include "base/OleDate.h"
#include "contract/ContractPlanInputs.h"
#include "planner/contract/ContractReport.h"
#include "planner/events/ContractQt.h"
#include "planner/period/PlanReport.h"
#include "schedule/PlanTable.h"
#include "summary/ComparisonTable.h"
#include "summary/PlanAnnualRate.h"
#include "summary/PlanSummary.h"

#include <utility>

namespace {

const char *const Title = "中国Zelvane银行按揭贷款还款方案";
const char *const ContractTitle = "中国Zelvane银行按揭贷款还款方案（按合同入账）";

// Starts the inputs with what both kinds of plan share. Loans, comparison, rates and fee are left
// for the caller to add before Assemble makes the summary from them.
SummaryInputs InputsOf(const CopyHeading &heading, const char *title, const char *basis)
{
    SummaryInputs inputs;
    inputs.title = title;
    inputs.customer = StrippedText(heading.customer).toStdString();
    inputs.copyDate = DayNumber(heading.date);
    inputs.basis = basis;
    for (const QString &event : heading.events)
        inputs.events.push_back(event.toStdString());
    return inputs;
}

// One schedule of the copy, as the workbook and the pages take it.
struct Part
{
    // Only one of table and section is filled, according to the part of the copy asked for; the
    // other stays empty.
    std::string name;
    ScheduleTable table;
    PagedReport::Section section;
};

// The whole first where there are two loans, then each loan's own.
template <typename Schedule, typename Make>
std::vector<Part> PartsOf(const Schedule &combined, const std::vector<Schedule> &perLoan, Make make)
{
    // Pointers spare copying whole schedules. They point into the caller's results, which outlive
    // this list.
    std::vector<std::pair<std::string, const Schedule *>> shown;
    // With one loan the combined schedule is left out, and that loan's own schedule stands for the
    // whole plan. Two loans give three parts, the combined one first; one loan gives one part.
    // Assemble relies on this order when it takes the first schedule for the CSV.
    if (perLoan.size() > 1)
        shown.emplace_back("合计", &combined);
    for (std::size_t loan = 0; loan < perLoan.size(); ++loan)
        shown.emplace_back(RepaymentPlan::LoanName(int(loan)), &perLoan[loan]);
    std::vector<Part> parts;
    for (const auto &[name, schedule] : shown)
        parts.push_back(make(name, *schedule));
    return parts;
}

// Heads a schedule in the pages and in the workbook, so that both word it alike.
QString Caption(const std::string &name)
{
    return QStringLiteral("还款计划：") + QString::fromStdString(name);
}

// Lays out the summary and the parts in the form asked for. The parts are taken by value because
// their sections or tables are moved into the copy. The summary table is made once, before the
// branch, so pages and workbook draw on the same one.
CustomerCopy Assemble(const SummaryInputs &inputs, CopyPart made, std::vector<Part> parts)
{
    CustomerCopy copy;
    const SummaryTable summary = MakeSummaryTable(inputs, LocaleDecimalSeparator());
    if (made == CopyPart::Pages) {
        copy.pages.title = ReportIndent + QString::fromStdString(summary.title);
        // Without a customer name the line stays an empty string; adding the indent anyway would
        // make it look filled in.
        copy.pages.customer = summary.customer.empty()
                                  ? QString()
                                  : ReportIndent + QString::fromStdString(summary.customer);
        // The summary goes in as the first section, ahead of the schedules.
        PagedReport::Section first;
        first.lines = SummaryReportLines(summary);
        copy.pages.sections.push_back(std::move(first));
        for (Part &part : parts)
            copy.pages.sections.push_back(std::move(part.section));
        // For pages the copy ends here, with its workbook and CSV table left as constructed.
        return copy;
    }
    copy.workbook.summary = summary;
    for (Part &part : parts) {
        // The tables were made without a title, which is known only now that the summary exists.
        // It must be set before the table is moved into the workbook, and before the CSV copy is
        // taken from there.
        part.table.title = summary.title;
        copy.workbook.schedules.push_back(
            {part.name, Caption(part.name).toStdString(), std::move(part.table)});
    }
    // The CSV holds one table: the whole plan's, the first schedule.
    if (!copy.workbook.schedules.empty())
        copy.table = copy.workbook.schedules.front().table;
    return copy;
}

// The comparison, the whole's and each loan's, with the other method's
// heading: as the planner's 对比 tab shows them.
template <typename Plan, typename Result, typename Name>
void CompareInto(SummaryInputs &inputs, PlanSummary::Comparison comparison, const Plan &plan,
                 const PlanResults<Result> &results, Name loanName)
{
    // The caller compares the whole plan itself, since a contract plan's comparison also needs a
    // date and a period plan's does not. The loans are compared the same way for both.
    inputs.comparison = std::move(comparison);
    inputs.otherMethod = OtherMethodHeading(plan);
    const std::vector<PlanSummary::Comparison> loans = PlanSummary::CompareLoans(plan, results);
    // loanName is called with the position in the list, so CompareLoans' results are taken to be
    // in loan order. When it returns none, perLoan is left as it was.
    for (std::size_t loan = 0; loan < loans.size(); ++loan)
        inputs.perLoan.push_back({loanName(int(loan)), loans[loan]});
}

// 加点 in BP: "98", "12.5", "-30".
std::string BasisPoints(ContractPlan::RateUnits spread)
{
    // The sign is taken off first, because % keeps the sign of a negative number: -1250 % 100 is
    // -50, which would put a minus sign after the decimal point. A spread counts hundredths of a
    // BP, so 1250 is 12.5 BP.
    const ContractPlan::RateUnits magnitude = spread < 0 ? -spread : spread;
    std::string text = std::to_string(magnitude / 100);
    if (const int hundredths = magnitude % 100; hundredths != 0) {
        // The tenths digit is written even when it is 0, and the last digit only when it is not.
        // 1205 leaves 5, giving ".0" and then "5", so "12.05"; 1250 leaves 50, giving ".5".
        text += '.' + std::to_string(hundredths / 10);
        if (hundredths % 10 != 0)
            text += std::to_string(hundredths % 10);
    }
    // The sign is always shown, and full width: 9800 becomes "＋98", -3000 becomes "－30", and 0
    // becomes "＋0".
    return (spread < 0 ? "－" : "＋") + text;
}

// Each compared plan's 年化利率 with the 手续费, and the fee where there is one.
template <typename Plan, typename Result>
void AddAnnualRates(SummaryInputs &inputs, const Plan &plan, const PlanResults<Result> &results,
                    Contract::Cents fee)
{
    // The order is fixed by the aggregate: without events, as planned, then the other repayment
    // method. The last stays empty when that method was not worked out. The same fee enters each
    // rate.
    inputs.annualRates = SummaryInputs::AnnualRates{
        PlanAnnualRate::of(plan, results.withoutEvents, fee),
        PlanAnnualRate::of(plan, results.plan, fee),
        results.otherMethod ? PlanAnnualRate::of(plan, *results.otherMethod, fee)
                            : std::optional<Solve::AnnualRate>()};
    // With a zero fee the field is left untouched.
    if (fee > 0)
        inputs.fee = CentsText(fee, LocaleDecimalSeparator());
}

} // namespace

// The results must belong to this very plan: the schedules without events are indexed by the
// plan's loans, and each needs at least one row, since its first and last rows are read.
CustomerCopy PeriodPlanCopy(const CopyHeading &heading, const RepaymentPlan::Plan &plan,
                            const PlanResults<RepaymentPlan::Result> &results,
                            const QStringList &rates)
{
    const RepaymentPlan::Result &result = results.plan;
    const RepaymentPlan::Result &withoutEvents = results.withoutEvents;
    SummaryInputs inputs = InputsOf(heading, Title, "按期试算");
    for (std::size_t loan = 0; loan < plan.loans.size(); ++loan) {
        const RepaymentPlan::Schedule &plain = withoutEvents.perLoan[loan];
        // The dates come from the schedule without events, so they show the term as agreed even
        // where an early repayment shortens the plan. The rate is the text as typed, with the sign
        // added; value() gives an empty string for a loan that has no entry in the list. A
        // repayMethod other than 0 takes the second method name.
        inputs.loans.push_back(
            {RepaymentPlan::LoanName(int(loan)), ShownCents(plan.loans[loan].principal),
             StrippedText(rates.value(qsizetype(loan))).toStdString() + "%", plan.periodCount,
             LoanRules::PlannerMethodNames[plan.repayMethod == 0 ? 0 : 1],
             plain.rows.front().dueDate, plain.rows.back().dueDate});
    }
    CompareInto(inputs, PlanSummary::CompareResults(plan, results), plan, results,
                RepaymentPlan::LoanName);
    AddAnnualRates(inputs, plan, results, heading.fee);

    const CopyPart made = heading.part;
    return Assemble(
        inputs, made,
        PartsOf(result.combined, result.perLoan,
                [made](const std::string &name, const RepaymentPlan::Schedule &schedule) {
                    // The table gets no title here, as Assemble sets it. Only the form asked for
                    // is made, so a printed copy builds no tables.
                    Part part{name, {}, {}};
                    if (made == CopyPart::Tables)
                        part.table = MakePlanTable({}, {}, schedule, LocaleDecimalSeparator());
                    else
                        part.section = PlanScheduleSection(Caption(name), schedule);
                    return part;
                }));
}

// Words a loan's rate for the summary. A fixed rate is the figure alone; a fund or LPR rate also
// says how it is repriced and gives the rate on the lending day, as the engine's loan has it.
std::string ContractRateText(const ContractPlan::Plan &plan, std::size_t loan)
{
    const ContractPlan::LoanTerms &terms = plan.loans[loan];
    const Contract::Loan engine = ContractPlan::EngineLoan(plan, loan);
    if (terms.mode == ContractPlan::RateMode::Fixed)
        return ContractPlan::RateText(engine.rate);
    if (terms.mode == ContractPlan::RateMode::Fund) {
        return std::string("公积金利率（") + (terms.fund.secondHome ? "二套" : "首套") +
               "，每年1月1日重定价，放款日" + ContractPlan::RateText(engine.rate) + "）";
    }
    // The 5-year quote is the one a loan takes unless it says otherwise.
    const char *tenor = terms.floating.tenor == Contract::LprTenor::OneYear ? "1年期" : "";
    // A one-year tenor with a spread of -3000, repriced each January, begins
    // "1年期LPR－30BP（每年1月1日重定价，放款日", then the rate and the closing bracket. The std::string is
    // needed because two plain literals cannot be joined with +.
    return tenor + std::string("LPR") + BasisPoints(terms.floating.spread) + "BP（" +
           (terms.floating.repricing == Contract::Repricing::EveryJanuaryFirst ? "每年1月1日"
                                                                               : "每满一年") +
           "重定价，放款日" + ContractPlan::RateText(engine.rate) + "）";
}

// Follows PeriodPlanCopy step by step, but takes the dates from the contract itself instead of
// from schedule rows.
CustomerCopy ContractPlanCopy(const CopyHeading &heading, const ContractPlan::Plan &plan,
                              const PlanResults<ContractPlan::Result> &results)
{
    const ContractPlan::Result &result = results.plan;
    // Held in a local string because InputsOf takes a plain pointer, which must stay valid while
    // the text is in use. The rounding note is added only when the heading has one.
    std::string basis = "按合同入账（30/360计息，每期入账到分）";
    if (!heading.rounding.isEmpty())
        basis += "；取整：" + heading.rounding.toStdString();
    SummaryInputs inputs = InputsOf(heading, ContractTitle, basis.c_str());
    for (std::size_t loan = 0; loan < plan.loans.size(); ++loan) {
        const Contract::Loan &contract = plan.loans[loan].loan;
        inputs.loans.push_back({ContractPlan::LoanName(int(loan)), contract.principal,
                                ContractRateText(plan, loan), contract.periods,
                                ContractPlan::MethodName(contract.method),
                                DayNumber(Contract::dueDate(contract, 1)),
                                DayNumber(Contract::lastDueDate(contract))});
    }
    // 当前月供 is the one due after the day the copy is made.
    CompareInto(inputs, PlanSummary::CompareResults(plan, results, ToContractDate(heading.date)),
                plan, results, ContractPlan::LoanName);
    AddAnnualRates(inputs, plan, results, heading.fee);

    const CopyPart made = heading.part;
    return Assemble(inputs, made,
                    PartsOf(result.combined, result.perLoan,
                            [made](const std::string &name, const Contract::Schedule &schedule) {
                                // As in PeriodPlanCopy, one form is made and the title is left to
                                // Assemble.
                                Part part{name, {}, {}};
                                if (made == CopyPart::Tables)
                                    part.table = ContractPlan::MakeContractTable(
                                        {}, {}, schedule, LocaleDecimalSeparator());
                                else
                                    part.section = ContractScheduleSection(Caption(name), schedule);
                                return part;
                            }));
}
