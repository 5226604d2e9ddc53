#include "summary/PlanSummary.h"
#include "PostingRows.h"
#include "base/OleDate.h"
#include "contract/ContractPlan.h"
#include "schedule/RepaymentPlan.h"
#include "summary/ComparisonTable.h"
#include "summary/SummaryTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using PlanSummary::Cents;
using PlanSummary::Comparison;

// A 按期试算 plan against itself without events and under the other
// method, as the planner runs them.
Comparison Summarise(const RepaymentPlan::Plan &plan)
{
    const int last = PlanSummary::LastEventPeriod(plan);
    RepaymentPlan::Plan plain = plan;
    plain.prepayments.clear();
    plain.rateChanges.clear();
    RepaymentPlan::Plan other = plan;
    other.repayMethod = 1 - plan.repayMethod;
    return PlanSummary::Compare(
        PlanSummary::FiguresOf(RepaymentPlan::Calculate(plain).combined, last),
        PlanSummary::FiguresOf(RepaymentPlan::Calculate(plan).combined, last),
        PlanSummary::FiguresOf(RepaymentPlan::Calculate(other).combined, last));
}

Comparison Summarise(const ContractPlan::Plan &plan)
{
    const std::optional<PlanSummary::LastEvent> last = PlanSummary::LastEventOf(plan);
    ContractPlan::Plan plain = plan;
    plain.events.clear();
    return PlanSummary::Compare(PlanSummary::FiguresOf(ContractPlan::Calculate(plain), last),
                                PlanSummary::FiguresOf(ContractPlan::Calculate(plan), last),
                                std::nullopt);
}

// 1200 yuan at 12 % a year (1 % a month) over 12 months, in equal principal
// shares of 100: the interest is 12, 11, … 1, 78 yuan in all.
RepaymentPlan::Plan Small(std::vector<RepaymentPlan::Prepayment> prepayments,
                          std::vector<RepaymentPlan::RateChange> rateChanges = {})
{
    RepaymentPlan::Plan plan;
    plan.loans = {{1200, 12}};
    plan.startDate = EncodeDate(2026, 1, 5);
    plan.periodCount = 12;
    plan.repayMethod = 1;
    plan.prepayments = std::move(prepayments);
    plan.rateChanges = std::move(rateChanges);
    return plan;
}

Contract::Date On(int year, unsigned month, unsigned day)
{
    return Contract::Date{std::chrono::year{year}, std::chrono::month{month},
                          std::chrono::day{day}};
}

// The same loan under the contract: lent on 20 January 2026, due every 20th
// from February, 30 days at 1 % a month each.
ContractPlan::Plan SmallContract(std::vector<ContractPlan::Event> events)
{
    ContractPlan::LoanTerms terms;
    terms.loan = {
        120000, 120000, 12, On(2026, 1, 20), On(2026, 2, 20), Contract::Method::EqualPrincipal, {}};
    return {{terms}, std::move(events), {}, Contract::shippedLpr()};
}

ContractPlan::Event ContractPrepayment(Contract::Date day, Cents amount)
{
    ContractPlan::Event event;
    event.kind = ContractPlan::EventKind::Prepayment;
    event.date = day;
    event.amount = amount;
    event.adjust = Contract::Adjust::ShortenTerm;
    event.recompute = Contract::Recompute::WithPeriodInterest;
    return event;
}

struct Case
{
    const char *name;
    std::function<Comparison()> summarise;
    Cents savedInterest;
    int fewerInstalments;
    std::optional<Cents> withoutAfter, withAfter; // the instalment after the last event
    TDateTime lastDue;                            // with the plan
    // The first instalment with the plan where it is not the plain loans'
    // (NoInstalment: none falls due).
    std::optional<Cents> withFirst = {};
};

constexpr Cents NoInstalment = -1;

void PrintTo(const Case &c, std::ostream *out)
{
    *out << c.name;
}

class SavingTest : public testing::TestWithParam<Case>
{};

TEST_P(SavingTest, AddsUpToTheCentAsShown)
{
    const Case &c = GetParam();
    const Comparison s = c.summarise();
    EXPECT_EQ(s.savedInterest, c.savedInterest);
    EXPECT_EQ(s.fewerInstalments, c.fewerInstalments);
    EXPECT_EQ(s.without.instalmentAfterLastEvent, c.withoutAfter);
    EXPECT_EQ(s.with.instalmentAfterLastEvent, c.withAfter);
    EXPECT_EQ(DateText(s.with.lastDue), DateText(c.lastDue));
    // The same principal is repaid either way: what all paid saves is the
    // interest saved, to the cent.
    EXPECT_EQ(s.savedPaid, s.savedInterest);
    EXPECT_EQ(s.without.totalPaid - s.without.totalInterest,
              s.with.totalPaid - s.with.totalInterest);
    if (c.withoutAfter && c.withAfter)
        EXPECT_EQ(s.lowerInstalmentAfterLastEvent, *c.withoutAfter - *c.withAfter);
    else
        EXPECT_EQ(s.lowerInstalmentAfterLastEvent, std::nullopt);
    if (!c.withFirst)
        EXPECT_EQ(s.with.firstInstalment, s.without.firstInstalment);
    else if (*c.withFirst == NoInstalment)
        EXPECT_EQ(s.with.firstInstalment, std::nullopt);
    else
        EXPECT_EQ(s.with.firstInstalment, c.withFirst);
    if (s.with.firstInstalment)
        EXPECT_EQ(s.lowerFirstInstalment, *s.without.firstInstalment - *s.with.firstInstalment);
    else
        EXPECT_EQ(s.lowerFirstInstalment, std::nullopt);
}

using RepaymentPlan::Adjustment;

INSTANTIATE_TEST_SUITE_P(
    HandComputed, SavingTest,
    testing::Values(
        // 600 prepaid after period 3 leaves 300: interest 3, 2, 1 after it.
        Case{"shorten_term",
             [] {
                 return Summarise(Small({{0, 3, 600, Adjustment::ShortenTerm}}));
             },
             7800 - 3900, 6, 10900, 10300, EncodeDate(2026, 6, 20)},
        // The 300 left in nine shares of 33.33…: 3 + 2.67 + … + 0.33 = 15.
        Case{"lower_instalment",
             [] {
                 return Summarise(Small({{0, 3, 600, Adjustment::LowerInstalment}}));
             },
             7800 - 4800, 0, 10900, 3633, EncodeDate(2026, 12, 20)},
        Case{"pay_off",
             [] {
                 return Summarise(
                     Small({{0, 3, RepaymentPlan::PayOffAmount, Adjustment::ShortenTerm}}));
             },
             7800 - 3300, 9, 10900, std::nullopt, EncodeDate(2026, 3, 20)},
        // 2 % a month from period 7 on: 12 + 10 + … + 2 = 42 instead of 21,
        // and period 7 pays 100 + 12 instead of 100 + 6.
        Case{"rate_rise_costs_more",
             [] {
                 return Summarise(Small({}, {{0, 6, 24}}));
             },
             -2100, 0, 10600, 11200, EncodeDate(2026, 12, 20)},
        Case{"no_events", [] { return Summarise(Small({})); }, 0, 0, std::nullopt, std::nullopt,
             EncodeDate(2026, 12, 20)},
        // 100 yuan at 10 %, three months: interest 0.8333 + 0.5556 +
        // 0.2778 = 1.6667, shown 1.67; with 50 prepaid after the first,
        // 0.8333 + 0.1389 = 0.9722, shown 0.97. The difference unrounded
        // is 0.6944, 0.69 — a fen off the 0.70 the two shown figures make.
        Case{"shown_figures_not_their_unrounded_difference",
             [] {
                 RepaymentPlan::Plan plan;
                 plan.loans = {{100, 10}};
                 plan.startDate = EncodeDate(2026, 1, 5);
                 plan.periodCount = 3;
                 plan.repayMethod = 1;
                 plan.prepayments = {{0, 1, 50, Adjustment::ShortenTerm}};
                 return Summarise(plan);
             },
             70, 1, 3389, 1681, EncodeDate(2026, 2, 20)},
        // Two loans: the shortened one ends early, the whole does not.
        Case{"second_loan_keeps_the_term",
             [] {
                 RepaymentPlan::Plan plan = Small({{0, 3, 600, Adjustment::ShortenTerm}});
                 plan.loans.push_back({1200, 12});
                 return Summarise(plan);
             },
             3900, 0, 21800, 21200, EncodeDate(2026, 12, 20)},
        Case{"contract_shorten_term",
             [] { return Summarise(SmallContract({ContractPrepayment(On(2026, 4, 20), 60000)})); },
             3900, 6, 10900, 10300, EncodeDate(2026, 7, 20)},
        // A second loan falling due on the 15th: each month the customer pays
        // both, 112 + 112 at first; after the prepayment on 20 April 商业贷款
        // pays 100 + 3 and 公积金贷款 still 100 + 9; the whole keeps its 12
        // instalments and ends with 公积金贷款 on 15 January 2027.
        Case{"contract_loans_due_on_other_days",
             [] {
                 ContractPlan::Plan plan =
                     SmallContract({ContractPrepayment(On(2026, 4, 20), 60000)});
                 ContractPlan::LoanTerms fund = plan.loans.front();
                 fund.loan.disbursed = On(2026, 1, 15);
                 fund.loan.firstDue = On(2026, 2, 15);
                 plan.loans.push_back(fund);
                 return Summarise(plan);
             },
             3900, 0, 21800, 21200, EncodeDate(2027, 1, 15), 22400},
        // 结清 on 5 February, before the first due date: 15 days at 1 % a
        // month on 1200 is 6.00 of interest, and no instalment at all.
        Case{"contract_pay_off_before_the_first_instalment",
             [] {
                 ContractPlan::Event payOff;
                 payOff.kind = ContractPlan::EventKind::PayOff;
                 payOff.date = On(2026, 2, 5);
                 return Summarise(SmallContract({payOff}));
             },
             7800 - 600, 12, 11200, std::nullopt, EncodeDate(2026, 2, 5), NoInstalment}),
    [](const testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

std::vector<std::string> Texts(const std::vector<TableCell> &cells)
{
    std::vector<std::string> texts;
    for (const TableCell &cell : cells)
        texts.push_back(cell.text);
    return texts;
}

SummaryInputs InputsOf(const Comparison &comparison, std::string customer)
{
    SummaryInputs inputs;
    inputs.title = "中国Zelvane银行按揭贷款还款方案";
    inputs.customer = std::move(customer);
    inputs.copyDate = EncodeDate(2026, 1, 5);
    inputs.basis = "按期试算";
    inputs.loans = {{"商业贷款", 100000, "10%", 3, "按月递减还款", EncodeDate(2026, 1, 20),
                     EncodeDate(2026, 3, 20)}};
    inputs.comparison = comparison;
    inputs.otherMethod = "改为按月等额还款";
    return inputs;
}

TEST(SummaryTableTest, ShowsTheFiguresAndTheirDifferences)
{
    RepaymentPlan::Plan plan;
    plan.loans = {{100, 10}};
    plan.startDate = EncodeDate(2026, 1, 5);
    plan.periodCount = 3;
    plan.repayMethod = 1;
    plan.prepayments = {{0, 1, 50, Adjustment::ShortenTerm}};
    SummaryInputs inputs = InputsOf(Summarise(plan), "张三");
    inputs.events = {"提前还款  商业贷款  第1期后（2026年1月20日）  50元  缩短期限"};
    const SummaryTable table = MakeSummaryTable(inputs, ",");

    EXPECT_EQ(table.customer, "客户：张三");
    EXPECT_EQ(table.heading,
              (std::vector<std::string>{"制表日期：2026年1月5日", "计息口径：按期试算"}));
    ASSERT_EQ(table.loans.size(), 1u);
    EXPECT_EQ(Texts(table.loans[0]),
              (std::vector<std::string>{"商业贷款", "1000,00", "10%", "3", "按月递减还款",
                                        "2026年1月20日", "2026年3月20日"}));
    EXPECT_EQ(table.events, (std::vector<std::string>{"1. " + inputs.events[0]}));
    ASSERT_EQ(table.comparison.size(), 6u);
    EXPECT_EQ(Texts(table.comparison[2]),
              (std::vector<std::string>{"总利息", "1,67", "0,97", "0,70",
                                        Texts(table.comparison[2])[4]}));
    EXPECT_EQ(Texts(table.comparison[4]),
              (std::vector<std::string>{"还款期数", "3", "2", "1", "2"}));
    EXPECT_EQ(table.comparison[5][1].kind, TableCell::Kind::Date);
    EXPECT_EQ(table.comparison[5][3].text, "—");
    EXPECT_EQ(table.comparison[2][3].kind, TableCell::Kind::Money);
    EXPECT_DOUBLE_EQ(table.comparison[2][3].value, 0.70);
    EXPECT_EQ(table.notes.front(), "节省利息：0,70元；少还1期；最后还款日2026年2月20日。");
}

// Two loans, the first shortened: the whole keeps the second's term, so
// each loan's own saving is told after the whole's.
TEST(SummaryTableTest, TellsEachLoansSaving)
{
    RepaymentPlan::Plan plan = Small({{0, 3, 600, Adjustment::ShortenTerm}});
    plan.loans.push_back({1200, 12});
    RepaymentPlan::Plan plain = plan;
    plain.prepayments.clear();
    const RepaymentPlan::Result with = RepaymentPlan::Calculate(plan);
    const RepaymentPlan::Result without = RepaymentPlan::Calculate(plain);
    const int last = PlanSummary::LastEventPeriod(plan);
    SummaryInputs inputs = InputsOf(Summarise(plan), {});
    for (std::size_t loan = 0; loan < 2; ++loan) {
        inputs.perLoan.push_back(
            {RepaymentPlan::LoanName(int(loan)),
             PlanSummary::Compare(PlanSummary::FiguresOf(without.perLoan[loan], last),
                                  PlanSummary::FiguresOf(with.perLoan[loan], last), std::nullopt)});
    }
    const SummaryTable table = MakeSummaryTable(inputs, ".");
    ASSERT_GE(table.notes.size(), 3u);
    EXPECT_EQ(table.notes[0], "节省利息：39.00元；少还0期；最后还款日2026年12月20日。");
    // The whole's saving is the two loans' own, to the cent.
    EXPECT_EQ(inputs.perLoan[0].comparison.savedInterest +
                  inputs.perLoan[1].comparison.savedInterest,
              inputs.comparison.savedInterest);
    EXPECT_EQ(inputs.perLoan[1].comparison.savedInterest, 0);
    EXPECT_GT(inputs.perLoan[0].comparison.fewerInstalments, 0);
    EXPECT_EQ(table.notes[1], "商业贷款节省利息39.00元；少还" +
                                  std::to_string(inputs.perLoan[0].comparison.fewerInstalments) +
                                  "期；最后还款日" +
                                  DateText(inputs.perLoan[0].comparison.with.lastDue) + "。");
    EXPECT_EQ(table.notes[2], "公积金贷款节省利息0.00元；少还0期；最后还款日2026年12月20日。");
}

TEST(SummaryTableTest, LeavesOutWhatThePlanDoesNotHave)
{
    const Comparison comparison = PlanSummary::Compare(
        PlanSummary::FiguresOf(RepaymentPlan::Calculate(Small({})).combined, 0),
        PlanSummary::FiguresOf(RepaymentPlan::Calculate(Small({}, {{0, 6, 24}})).combined, 6),
        std::nullopt);
    const SummaryTable table = MakeSummaryTable(InputsOf(comparison, {}), ".");
    // No customer, no line for one.
    EXPECT_EQ(table.customer, "");
    EXPECT_EQ(table.events, std::vector<std::string>{"（无）"});
    // The other method could not run: its column is empty.
    for (const std::vector<TableCell> &row : table.comparison)
        EXPECT_EQ(row[4].text, "—") << row[0].text;
    EXPECT_EQ(table.notes.front(), "多付利息：21.00元；少还0期；最后还款日2026年12月20日。");
}

// 违约金 of 1 % on a 600 prepayment: 6.00, against interest saved; the
// table gives it and the net saving, the notes say both.
TEST(SummaryTableTest, GivesThePenaltyAndTheNetSaving)
{
    ContractPlan::Plan plan = SmallContract({ContractPrepayment(On(2026, 4, 20), 60000)});
    plan.loans[0].penalty = {Contract::Penalty::Kind::PercentOfAmount, 10000, 0, 0, 0};
    ASSERT_EQ(ContractPlan::Check(plan), std::nullopt);
    const Comparison comparison = Summarise(plan);
    EXPECT_EQ(comparison.with.penalty, 600);
    EXPECT_EQ(comparison.without.penalty, 0);
    EXPECT_EQ(comparison.netSaved, comparison.savedInterest - 600);
    const SummaryTable table = MakeSummaryTable(InputsOf(comparison, {}), ".");
    ASSERT_EQ(table.comparison.size(), 8u);
    EXPECT_EQ(Texts(table.comparison[6]),
              (std::vector<std::string>{"违约金", "0.00", "6.00", "-6.00", "—"}));
    EXPECT_EQ(table.comparison[7][0].text, "净节省");
    EXPECT_EQ(table.comparison[7][3].text, CentsText(comparison.netSaved, "."));
    const std::string saved = CentsText(comparison.savedInterest, ".");
    const std::string net = CentsText(comparison.netSaved, ".");
    EXPECT_EQ(table.notes.front().rfind(
                  "节省利息：" + saved + "元；违约金6.00元；净节省" + net + "元；少还", 0),
              0u)
        << table.notes.front();
    // Without 违约金 the rows are not there.
    plan.loans[0].penalty = {};
    EXPECT_EQ(MakeSummaryTable(InputsOf(Summarise(plan), {}), ".").comparison.size(), 6u);
}

// A 定期提前还款's last change is its last prepayment: the instalment after
// the last event is the one after that.
TEST(PlanSummaryTest, AfterARecurringPrepaymentComesTheInstalmentAfterItsLast)
{
    ContractPlan::Event recurring = ContractPrepayment(On(2026, 3, 5), 10000);
    recurring.kind = ContractPlan::EventKind::Recurring;
    recurring.everyMonths = 3;
    recurring.count = 9; // only four fall before the last due date, 2027-01-20
    recurring.adjust = Contract::Adjust::LowerInstalment;
    ContractPlan::Plan plan = SmallContract({recurring});
    ASSERT_EQ(ContractPlan::Check(plan), std::nullopt);
    const std::optional<PlanSummary::LastEvent> last = PlanSummary::LastEventOf(plan);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->date, On(2026, 12, 5));
    const ContractPlan::Result result = ContractPlan::Calculate(plan);
    const PlanSummary::Figures figures = PlanSummary::FiguresOf(result, last);
    // Due on 2026-12-20, the 11th.
    EXPECT_EQ(figures.instalmentAfterLastEvent, instalmentOf(result.combined, 11).payment);
}

// 月供下期调整: the period the rate changes in pays its old instalment (5/20:
// 106.62), and the instalment after the event is the next one, the first at
// the new rate (6/20: 111.37).
TEST(PlanSummaryTest, AfterANextInstalmentChangeComesTheNextInstalment)
{
    ContractPlan::Event change;
    change.kind = ContractPlan::EventKind::RateChange;
    change.date = On(2026, 5, 5);
    change.rate = 240000;
    change.fromNextInstalment = true;
    ContractPlan::Plan plan = SmallContract({change});
    plan.loans.front().loan.method = Contract::Method::EqualInstalment;
    const ContractPlan::Result result = ContractPlan::Calculate(plan);
    EXPECT_EQ(instalmentOf(result.combined, 4).date, On(2026, 5, 20));
    EXPECT_EQ(instalmentOf(result.combined, 4).payment, 10662);
    EXPECT_EQ(instalmentOf(result.combined, 5).date, On(2026, 6, 20));
    EXPECT_EQ(instalmentOf(result.combined, 5).payment, 11137);
    const PlanSummary::Figures figures =
        PlanSummary::FiguresOf(result, PlanSummary::LastEventOf(plan));
    EXPECT_EQ(figures.instalmentAfterLastEvent, 11137);
}

// Where the engine changes the instalment at once whatever the row's
// 月供下期调整 says (a rate change under 等额本金, a prepayment), the
// instalment after the event is the first one after its day, as without the
// choice: the figure follows the schedule, not the flag.
TEST(PlanSummaryTest, AnInstalmentChangedAtOnceIsNotSkipped)
{
    struct Case
    {
        const char *name;
        ContractPlan::EventKind kind;
        Contract::Method method;
    };
    const Case cases[] = {
        {"RateChangeUnderEqualPrincipal", ContractPlan::EventKind::RateChange,
         Contract::Method::EqualPrincipal},
        {"PrepaymentUnderEqualInstalment", ContractPlan::EventKind::Prepayment,
         Contract::Method::EqualInstalment},
        {"PrepaymentUnderEqualPrincipal", ContractPlan::EventKind::Prepayment,
         Contract::Method::EqualPrincipal},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto figuresWith = [&c](bool fromNextInstalment) {
            ContractPlan::Event event;
            event.kind = c.kind;
            event.date = On(2026, 5, 5);
            event.rate = 240000;
            event.amount = 20000;
            event.fromNextInstalment = fromNextInstalment;
            ContractPlan::Plan plan = SmallContract({event});
            plan.loans.front().loan.method = c.method;
            const ContractPlan::Result result = ContractPlan::Calculate(plan);
            return std::make_pair(result.combined.rows,
                                  PlanSummary::FiguresOf(result, PlanSummary::LastEventOf(plan)));
        };
        const auto [rows, flagged] = figuresWith(true);
        const auto [plainRows, plain] = figuresWith(false);
        ASSERT_EQ(rows.size(), plainRows.size());
        for (std::size_t i = 0; i < rows.size(); ++i)
            EXPECT_EQ(rows[i].payment, plainRows[i].payment) << i;
        ASSERT_TRUE(plain.instalmentAfterLastEvent);
        EXPECT_EQ(flagged.instalmentAfterLastEvent, plain.instalmentAfterLastEvent);
    }
}

// 900 000 at LPR 4.65 % + 98 BP over 360 months, lent 27 July 2021, first
// due 27 August: every instalment 5183.75 until the LPR reprices on
// 1 January 2023 to 4.30 % + 98 BP, when the 27 January one is 4992.85.
ContractPlan::Plan FloatingContract(std::vector<ContractPlan::Event> events)
{
    ContractPlan::LoanTerms terms;
    terms.loan = {
        90000000, 0, 360, On(2021, 7, 27), On(2021, 8, 27), Contract::Method::EqualInstalment, {}};
    terms.mode = ContractPlan::RateMode::Floating;
    terms.floating.spread = 9800;
    terms.floating.repricing = Contract::Repricing::EveryJanuaryFirst;
    return {{terms}, std::move(events), {}, Contract::shippedLpr()};
}

// 按合同入账 names the instalment due after the day the figures are made
// (当前月供), with every repricing up to it, where the one after the clerk's
// last event would miss the repricings that followed; the plan without the
// clerk's events keeps the contract's repricings and is named so.
TEST(ContractComparisonTest, NamesTheInstalmentDueNow)
{
    const ContractPlan::Plan plan =
        FloatingContract({ContractPrepayment(On(2022, 3, 10), 10000000)});
    PlanResults<ContractPlan::Result> results;
    CalculateResults(plan, results);
    struct Case
    {
        const char *name;
        Contract::Date today;
        std::optional<Cents> withoutEvents; // 当前月供 of the plan without the prepayment
    };
    const Case cases[] = {
        {"before the first due date", On(2021, 7, 1), 518375},
        {"the day before an instalment", On(2022, 12, 26), 518375},
        {"the day of an instalment: the next one", On(2022, 12, 27), 499285},
        {"after the repricing", On(2023, 1, 1), 499285},
        {"after the last instalment", On(2052, 1, 1), std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Comparison comparison = PlanSummary::CompareResults(plan, results, c.today);
        EXPECT_TRUE(comparison.byContract);
        EXPECT_TRUE(comparison.repricedWithoutEvents);
        EXPECT_EQ(comparison.without.currentInstalment, c.withoutEvents);
        // The plan's own: the first instalment it posts after that day.
        std::optional<Cents> due;
        for (const Contract::Posting &posting : results.plan.perLoan.front().rows) {
            if (posting.kind == Contract::Kind::Instalment && posting.date > c.today) {
                due = posting.payment;
                break;
            }
        }
        EXPECT_EQ(comparison.with.currentInstalment, due);
    }

    // In the summer of 2024 the instalment after the prepayment of March
    // 2022 is long out of date: two repricings came after it.
    const Comparison now = PlanSummary::CompareResults(plan, results, On(2024, 6, 1));
    ASSERT_TRUE(now.with.currentInstalment && now.with.instalmentAfterLastEvent);
    EXPECT_NE(*now.with.currentInstalment, *now.with.instalmentAfterLastEvent);
    EXPECT_EQ(now.lowerCurrentInstalment,
              *now.without.currentInstalment - *now.with.currentInstalment);

    // The copy and the 对比 tab name the same rows, the copy's column and
    // its notes say what the plain plan is.
    const SummaryTable copy = MakeSummaryTable(
        [&] {
            SummaryInputs inputs = InputsOf(now, {});
            inputs.otherMethod = OtherMethodHeading(plan);
            return inputs;
        }(),
        ".");
    const ComparisonTable screen =
        MakeComparisonTable(now, OtherMethodHeading(plan), ComparisonLayout::Screen, ".");
    EXPECT_EQ(copy.comparisonHeader[1], "原还款计划（含重定价）");
    EXPECT_EQ(screen.header[2], "原还款计划（含重定价）");
    EXPECT_EQ(screen.header[3], "改为等额本金");
    ASSERT_GE(copy.comparison.size(), 3u);
    ASSERT_GE(screen.rows.size(), 3u);
    for (std::size_t row = 0; row < 3; ++row) {
        const char *const labels[] = {"首期月供", "当前月供", "末期月供"};
        EXPECT_EQ(copy.comparison[row][0].text, labels[row]);
        EXPECT_EQ(screen.rows[row][0].text, labels[row]);
        // 本方案: the copy's second figure, the screen's first.
        EXPECT_EQ(copy.comparison[row][2].text, screen.rows[row][1].text);
    }
    EXPECT_EQ(copy.comparison[1][2].text, CentsText(*now.with.currentInstalment, "."));
    EXPECT_NE(std::find(copy.notes.begin(), copy.notes.end(),
                        "原还款计划（含重定价）：同样的贷款，不提前还款，也不调整利率或加点，"
                        "只按合同重定价。"),
              copy.notes.end());

    // 按期试算 names the instalment after the last event alike on the copy
    // and the tab, and the plain plan by one name.
    const Comparison period = Summarise(Small({{0, 3, 600, Adjustment::ShortenTerm}}));
    const SummaryTable periodCopy = MakeSummaryTable(InputsOf(period, {}), ".");
    const ComparisonTable periodScreen =
        MakeComparisonTable(period, "改为按月等额还款", ComparisonLayout::Screen, ".");
    EXPECT_EQ(periodCopy.comparison[1][0].text, "末次调整后月供");
    EXPECT_EQ(periodScreen.rows[1][0].text, "末次调整后月供");
    EXPECT_EQ(periodScreen.rows[1][1].text, periodCopy.comparison[1][2].text);
    EXPECT_EQ(periodScreen.header[2], "原还款计划");
    EXPECT_EQ(periodCopy.comparisonHeader[1], "原还款计划");
}

} // namespace
