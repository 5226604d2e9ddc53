#include "reconcile/RuleSearch.h"
#include "PostingRows.h"
#include "reconcile/RuleChoices.h"
#include "statement/StatementReader.h"

#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <random>

using namespace Reconcile;
using namespace std::chrono;

namespace {

using Contract::Adjust;
using Contract::Recompute;

// The statement a bank would print for `plan` up to `until`.
BankStatement statementOf(const LoanPlan &plan, Date until)
{
    BankStatement statement;
    for (const Contract::Posting &posting :
         Contract::schedule(plan.loan, plan.rateChanges, plan.prepayments).rows) {
        if (posting.date > until)
            break;
        statement.rows.push_back(bankRow(posting));
    }
    return statement;
}

// 900 000 at LPR + 98 BP (5.63 % on the 放款日), 30 years, repriced every
// 1 January, with a cut of the 加点 in 2023 and three prepayments.
LoanPlan floatingLoan()
{
    LoanPlan plan;
    plan.loan.principal = 90000000;
    plan.loan.periods = 360;
    plan.loan.disbursed = 2021y / 7 / 27;
    plan.loan.firstDue = 2021y / 8 / 27;
    plan.floating = Contract::Floating{
        9800, Contract::Repricing::EveryJanuaryFirst, {{2023y / 9 / 25, -3000, false}}};
    plan.loan.rate =
        Contract::rateAtDisbursement(plan.loan, *plan.floating, Contract::shippedLpr());
    plan.rateChanges = Contract::rateChanges(plan.loan, *plan.floating, Contract::shippedLpr());
    plan.prepayments = {
        {2022y / 6 / 15, 5000000}, {2024y / 3 / 5, 10000000}, {2025y / 8 / 10, 8000000}};
    return plan;
}

LoanPlan fixedLoan(Contract::Method method)
{
    LoanPlan plan;
    plan.loan.principal = 120000000;
    plan.loan.rate = 49000;
    plan.loan.periods = 240;
    plan.loan.disbursed = 2020y / 3 / 12;
    plan.loan.firstDue = 2020y / 4 / 20;
    plan.loan.method = method;
    plan.rateChanges = {{2021y / 5 / 3, 46500}, {2022y / 11 / 3, 44000}};
    plan.prepayments = {{2021y / 9 / 9, 20000000}, {2022y / 2 / 20, 3000000}};
    return plan;
}

// Both roundings give the same schedule until the rate change recomputes
// the instalment: a search that took the two for one would never find it.
LoanPlan roundingShowsOnlyAfterARateChange()
{
    LoanPlan plan;
    plan.loan.principal = 80000000;
    plan.loan.rate = 35000;
    plan.loan.periods = 240;
    plan.loan.disbursed = 2020y / 3 / 12;
    plan.loan.firstDue = 2020y / 4 / 12;
    plan.rateChanges = {{2021y / 5 / 20, 42000}};
    return plan;
}

Contract::RateChange &changeOn(LoanPlan &plan, Date day)
{
    for (Contract::RateChange &change : plan.rateChanges) {
        if (change.effective == day)
            return change;
    }
    throw std::logic_error("no rate change on that day");
}

struct PlantedCase
{
    const char *name;
    std::function<LoanPlan()> plan;
    std::function<void(LoanPlan &)> plant;
    std::vector<std::string> choices;
};

void PrintTo(const PlantedCase &c, std::ostream *out)
{
    *out << c.name;
}

class PlantedRulesTest : public testing::TestWithParam<PlantedCase>
{};

// The statement made under the planted choices is searched from the
// defaults, and the choices come back.
TEST_P(PlantedRulesTest, FindsThePlantedChoicesAgain)
{
    const LoanPlan given = GetParam().plan();
    LoanPlan planted = given;
    GetParam().plant(planted);
    ASSERT_EQ(Contract::check(planted.loan, planted.rateChanges, planted.prepayments),
              std::nullopt);
    const BankStatement statement = statementOf(planted, 2026y / 6 / 30);

    const RuleSearchResult found = findRules(given, statement);
    EXPECT_EQ(found.problem, "");
    EXPECT_TRUE(found.reproduced);
    EXPECT_EQ(found.choices, GetParam().choices);
    EXPECT_TRUE(found.reconciliation.differing.empty()) << found.reconciliation.summary;
    EXPECT_EQ(found.reconciliation.agreeing, statement.rows.size());
    EXPECT_EQ(describeChoices(planted), GetParam().choices);
    EXPECT_LE(found.schedulesRun, 200);
}

INSTANTIATE_TEST_SUITE_P(
    Plants, PlantedRulesTest,
    testing::Values(
        PlantedCase{"Nothing", floatingLoan, [](LoanPlan &) {}, {}},
        PlantedCase{"RepricingWithPeriodInterestShortenTermHalfUp",
                    floatingLoan,
                    [](LoanPlan &p) {
                        changeOn(p, 2026y / 1 / 1).recompute = Recompute::WithPeriodInterest;
                        p.prepayments[1].adjust = Adjust::ShortenTerm;
                        p.loan.rounding.instalment = Contract::InstalmentRounding::HalfUp;
                    },
                    {"月供：四舍五入到分", "2024年3月5日 提前还款：缩短期限",
                     "2026年1月1日 重定价：按本期实计利息重算月供"}},
        PlantedCase{"InterestHalfUpAndPrepaymentFromPeriodStart",
                    floatingLoan,
                    [](LoanPlan &p) {
                        p.loan.rounding.interest = Contract::InterestRounding::HalfUp;
                        p.prepayments[0].recompute = Recompute::FromPeriodStart;
                        p.prepayments[2].adjust = Adjust::ShortenTerm;
                    },
                    {"利息：四舍五入到分，不结转", "2022年6月15日 提前还款：按期初余额重算月供",
                     "2025年8月10日 提前还款：缩短期限"}},
        PlantedCase{"SpreadCutFromTheNextInstalment",
                    floatingLoan,
                    [](LoanPlan &p) {
                        changeOn(p, 2023y / 9 / 25).fromNextInstalment = true;
                        p.floating->spreadChanges[0].fromNextInstalment = true;
                        changeOn(p, 2023y / 1 / 1).recompute = Recompute::WithPeriodInterest;
                    },
                    {"2023年1月1日 重定价：按本期实计利息重算月供",
                     "2023年9月25日 调整加点：月供下期调整"}},
        PlantedCase{"FixedRateChangesBothWays",
                    [] { return fixedLoan(Contract::Method::EqualInstalment); },
                    [](LoanPlan &p) {
                        p.rateChanges[0].fromNextInstalment = true;
                        p.rateChanges[1].recompute = Recompute::WithPeriodInterest;
                        p.prepayments[0].adjust = Adjust::ShortenTerm;
                    },
                    {"2021年5月3日 调整利率：月供下期调整", "2021年9月9日 提前还款：缩短期限",
                     "2022年11月3日 调整利率：按本期实计利息重算月供"}},
        PlantedCase{"RoundingsAlikeUntilTheRateChange",
                    roundingShowsOnlyAfterARateChange,
                    [](LoanPlan &p) {
                        p.loan.rounding = {Contract::InstalmentRounding::HalfUp,
                                           Contract::InterestRounding::HalfUp};
                        p.rateChanges[0].recompute = Recompute::WithPeriodInterest;
                    },
                    {"月供：四舍五入到分", "利息：四舍五入到分，不结转",
                     "2021年5月20日 调整利率：按本期实计利息重算月供"}},
        PlantedCase{"EqualPrincipalShortenTerm",
                    [] { return fixedLoan(Contract::Method::EqualPrincipal); },
                    [](LoanPlan &p) { p.prepayments[1].adjust = Adjust::ShortenTerm; },
                    {"2022年2月20日 提前还款：缩短期限"}}),
    [](const auto &info) { return std::string(info.param.name); });

// Any mix of choices planted on any of these loans comes back as a plan that
// reproduces every row, whether or not each choice shows in the figures.
TEST(RuleSearchTest, ReproducesStatementsOfRandomChoices)
{
    std::mt19937 random(16);
    for (int trial = 0; trial < 60; ++trial) {
        LoanPlan given = trial % 3 == 2   ? fixedLoan(Contract::Method::EqualPrincipal)
                         : trial % 3 == 1 ? fixedLoan(Contract::Method::EqualInstalment)
                                          : floatingLoan();
        given.loan.principal += static_cast<Cents>(random() % 1000000);
        LoanPlan planted = given;
        planted.loan.rounding = {random() % 2 ? Contract::InstalmentRounding::HalfUp
                                              : Contract::InstalmentRounding::Up,
                                 random() % 2 ? Contract::InterestRounding::HalfUp
                                              : Contract::InterestRounding::DownWithCarry};
        for (Contract::RateChange &change : planted.rateChanges) {
            change.fromNextInstalment = random() % 4 == 0;
            change.recompute =
                random() % 2 ? Recompute::WithPeriodInterest : Recompute::FromPeriodStart;
        }
        for (Contract::Prepayment &prepayment : planted.prepayments) {
            prepayment.adjust = random() % 2 ? Adjust::ShortenTerm : Adjust::LowerInstalment;
            prepayment.recompute =
                random() % 2 ? Recompute::WithPeriodInterest : Recompute::FromPeriodStart;
        }
        if (Contract::check(planted.loan, planted.rateChanges, planted.prepayments))
            continue;
        const BankStatement statement = statementOf(planted, 2026y / 6 / 30);
        const RuleSearchResult found = findRules(given, statement);
        SCOPED_TRACE("trial " + std::to_string(trial));
        EXPECT_TRUE(found.reproduced) << found.reconciliation.summary;
        EXPECT_EQ(found.reconciliation.agreeing, statement.rows.size());
        EXPECT_LE(found.choices.size(), describeChoices(planted).size());
        EXPECT_LE(found.schedulesRun, 200);
    }
}

TEST(RuleSearchTest, HandsBackThePlanWithTheChoicesApplied)
{
    const LoanPlan given = floatingLoan();
    LoanPlan planted = given;
    changeOn(planted, 2023y / 9 / 25).fromNextInstalment = true;
    planted.floating->spreadChanges[0].fromNextInstalment = true;
    planted.prepayments[1].adjust = Adjust::ShortenTerm;
    // A prepayment after the statement's last day keeps the choice it had.
    LoanPlan withLater = given;
    withLater.prepayments.push_back({2027y / 3 / 3, 1000000, Adjust::ShortenTerm});

    const RuleSearchResult found = findRules(withLater, statementOf(planted, 2026y / 6 / 30));
    ASSERT_TRUE(found.reproduced);
    EXPECT_TRUE(changeOn(const_cast<LoanPlan &>(found.plan), 2023y / 9 / 25).fromNextInstalment);
    EXPECT_TRUE(found.plan.floating->spreadChanges[0].fromNextInstalment);
    EXPECT_EQ(found.plan.prepayments[1].adjust, Adjust::ShortenTerm);
    EXPECT_EQ(found.plan.prepayments[3].adjust, Adjust::ShortenTerm);
    EXPECT_EQ(found.plan.prepayments[0].adjust, Adjust::LowerInstalment);
    EXPECT_EQ(found.choices.back(), "2027年3月3日 提前还款：缩短期限");
    // Everything else is the plan as given.
    EXPECT_EQ(found.plan.loan.principal, given.loan.principal);
    EXPECT_EQ(found.plan.rateChanges.size(), given.rateChanges.size());
}

// One figure no choice gives: the closest plan agrees up to it and names it.
TEST(RuleSearchTest, GivesTheClosestWithItsFirstDifferenceWhenNothingFits)
{
    LoanPlan planted = floatingLoan();
    changeOn(planted, 2024y / 1 / 1).recompute = Recompute::WithPeriodInterest;
    planted.prepayments[2].adjust = Adjust::ShortenTerm;
    BankStatement statement = statementOf(planted, 2026y / 6 / 30);
    std::size_t broken = 0;
    while (statement.rows[broken].date != 2025y / 3 / 27)
        ++broken;
    *statement.rows[broken].interest += 3;
    *statement.rows[broken].payment += 3;

    const RuleSearchResult found = findRules(floatingLoan(), statement);
    EXPECT_FALSE(found.reproduced);
    EXPECT_EQ(found.reconciliation.rows[found.reconciliation.differing.front()].date,
              2025y / 3 / 27);
    const std::string expected = "首个不同：2025年3月27日 月供，银行 " +
                                 CentsText(*statement.rows[broken].payment) + "／合同 " +
                                 CentsText(*statement.rows[broken].payment - 3);
    EXPECT_NE(found.reconciliation.summary.find(expected), std::string::npos)
        << found.reconciliation.summary;
    // Every row before it agrees, under the choice planted before it.
    EXPECT_EQ(found.reconciliation.differing.front(), broken);
    EXPECT_EQ(found.choices,
              std::vector<std::string>{"2024年1月1日 重定价：按本期实计利息重算月供"});
    EXPECT_LE(found.schedulesRun, 4001);
}

// A statement of another loan: nothing agrees from its first row on.
TEST(RuleSearchTest, AnotherLoansStatementAgreesNowhere)
{
    LoanPlan other = floatingLoan();
    other.loan.principal += 100;
    const RuleSearchResult found = findRules(floatingLoan(), statementOf(other, 2026y / 6 / 30));
    EXPECT_FALSE(found.reproduced);
    EXPECT_EQ(found.reconciliation.differing.front(), 0U);
    EXPECT_TRUE(found.choices.empty());
}

TEST(RuleSearchTest, RefusesAPlanTheEngineRefusesAndAnEmptyStatement)
{
    LoanPlan refused = floatingLoan();
    refused.loan.periods = 0;
    const BankStatement statement = statementOf(floatingLoan(), 2022y / 1 / 1);
    const RuleSearchResult bad = findRules(refused, statement);
    EXPECT_EQ(bad.problem,
              *Contract::check(refused.loan, refused.rateChanges, refused.prepayments));
    EXPECT_FALSE(bad.reproduced);
    EXPECT_FALSE(findRules(floatingLoan(), BankStatement{}).problem.empty());
}

// From the text a clerk pastes to the choices, as the window will do it.
TEST(RuleSearchTest, FindsTheRulesOfAPastedStatement)
{
    LoanPlan planted = floatingLoan();
    changeOn(planted, 2026y / 1 / 1).recompute = Recompute::WithPeriodInterest;
    std::string text = "还款日期\t应还金额（元）\t归还本金\t归还利息\t剩余本金\t摘要\n";
    for (const StatementRow &row : statementOf(planted, 2026y / 3 / 1).rows) {
        const auto day = [&] {
            char buffer[16];
            std::snprintf(
                buffer, sizeof buffer, "%04d-%02u-%02u", static_cast<int>(row.date.year()),
                static_cast<unsigned>(row.date.month()), static_cast<unsigned>(row.date.day()));
            return std::string(buffer);
        };
        text += day() + "\t" + CentsText(*row.payment) + "\t" + CentsText(*row.principal) + "\t" +
                CentsText(*row.interest) + "\t" + CentsText(*row.balance) + "\t" +
                (row.kind == RowKind::Prepayment ? "提前还款" : "正常还款") + "\n";
    }
    const StatementReading reading = readStatementText(text);
    ASSERT_TRUE(reading.statement) << reading.message;
    const RuleSearchResult found = findRules(floatingLoan(), *reading.statement);
    EXPECT_TRUE(found.reproduced);
    EXPECT_EQ(found.choices,
              std::vector<std::string>{"2026年1月1日 重定价：按本期实计利息重算月供"});
    EXPECT_EQ(found.reconciliation.summary, "共 58 行：58 行一致");
}

} // namespace

namespace {

// A plan whose bank made choices the clerk does not know: six to ten rate
// changes and prepayments over a few years, some on one day or in one
// period, each with options drawn at random, and random roundings.
struct HiddenChoices
{
    LoanPlan given;   // every choice at the defaults
    LoanPlan planted; // as the bank posted it
    Date until;       // the statement's last day
};

Date plusDays(Date day, int days)
{
    return Date{sys_days{day} + std::chrono::days{days}};
}

std::optional<HiddenChoices> hiddenChoices(std::mt19937 &random, int fewest = 6, int most = 10)
{
    const auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    HiddenChoices c;
    Contract::Loan &loan = c.given.loan;
    loan.principal = Cents(pick(100, 5000)) * 100000 + pick(0, 99999);
    loan.rate = pick(0, 19) == 0 ? 999999 : pick(20000, 80000);
    loan.periods = pick(60, 360);
    loan.method =
        pick(0, 4) == 0 ? Contract::Method::EqualPrincipal : Contract::Method::EqualInstalment;
    loan.disbursed = plusDays(2020y / 1 / 1, pick(0, 365));
    loan.firstDue = Date{sys_days{loan.disbursed} + std::chrono::days{pick(20, 45)}};
    const int events = pick(fewest, most);
    // Over a month or over years.
    const int span = pick(0, 2) == 0 ? 25 : pick(100, 1500);
    Date day = plusDays(loan.firstDue, pick(0, 40));
    const Date start = day;
    for (int e = 0; e < events; ++e) {
        // Some on the day before them, some on a due date.
        if (e > 0 && pick(0, 3) != 0)
            day = pick(0, 2) == 0 ? day : plusDays(start, pick(0, span));
        if (pick(0, 9) == 0)
            day = Date{day.year(), day.month(), loan.firstDue.day()};
        if (pick(0, 1) == 0)
            c.given.rateChanges.push_back({day, pick(0, 9) == 0 ? 999999 : pick(15000, 80000)});
        else
            c.given.prepayments.push_back({day, Cents(pick(1, 300)) * 10000 + pick(0, 99)});
    }
    std::sort(c.given.rateChanges.begin(), c.given.rateChanges.end(),
              [](const auto &a, const auto &b) { return a.effective < b.effective; });
    std::sort(c.given.prepayments.begin(), c.given.prepayments.end(),
              [](const auto &a, const auto &b) { return a.paid < b.paid; });
    c.planted = c.given;
    c.planted.loan.rounding = {pick(0, 1) ? Contract::InstalmentRounding::HalfUp
                                          : Contract::InstalmentRounding::Up,
                               pick(0, 1) ? Contract::InterestRounding::HalfUp
                                          : Contract::InterestRounding::DownWithCarry};
    for (Contract::RateChange &change : c.planted.rateChanges) {
        change.fromNextInstalment = pick(0, 1);
        change.recompute = pick(0, 1) ? Recompute::WithPeriodInterest : Recompute::FromPeriodStart;
    }
    for (Contract::Prepayment &prepayment : c.planted.prepayments) {
        prepayment.adjust = pick(0, 1) ? Adjust::ShortenTerm : Adjust::LowerInstalment;
        prepayment.recompute =
            pick(0, 1) ? Recompute::WithPeriodInterest : Recompute::FromPeriodStart;
    }
    if (Contract::check(c.given.loan, c.given.rateChanges, c.given.prepayments) ||
        Contract::check(c.planted.loan, c.planted.rateChanges, c.planted.prepayments))
        return std::nullopt;
    c.until = plusDays(day > start ? day : start, pick(31, 400));
    return c;
}

} // namespace

// Whatever the bank chose among the search's own options, the search finds
// a combination that gives every row, and never one with more changes than
// the bank's own.
TEST(RuleSearchTest, FindsEveryStatementOfHiddenChoices)
{
#if defined(__SANITIZE_ADDRESS__)
    const int statements = 60; // the same search, only slower
#else
    const int statements = 600;
#endif
    std::mt19937 random(25);
    int searched = 0;
    std::vector<std::string> missed;
    while (searched < statements) {
        const std::optional<HiddenChoices> c = hiddenChoices(random);
        if (!c)
            continue;
        const BankStatement statement = statementOf(c->planted, c->until);
        if (statement.rows.empty())
            continue;
        ++searched;
        const RuleSearchResult found = findRules(c->given, statement);
        EXPECT_TRUE(found.complete);
        if (!found.reproduced)
            missed.push_back(std::to_string(searched) + ": " + found.reconciliation.summary);
        else
            EXPECT_LE(found.choices.size(), describeChoices(c->planted).size());
    }
    EXPECT_EQ(missed, std::vector<std::string>{});
}

// What the clerk reads when nothing reproduces the statement: how many rows
// the closest plan gets right and where it first parts, or that the search
// was stopped before it could tell.
TEST(RuleSearchTest, SaysHowCloseTheClosestComesAndWhenItWasStopped)
{
    BankStatement statement = statementOf(floatingLoan(), 2026y / 6 / 30);
    *statement.rows[10].interest += 1;
    *statement.rows[10].payment += 1;
    const std::string rows = std::to_string(statement.rows.size());
    const std::string first = "首个不同：" + Contract::chineseDate(statement.rows[10].date) +
                              " 月供，银行 " + CentsText(*statement.rows[10].payment) + "／合同 " +
                              CentsText(*statement.rows[10].payment - 1);

    const RuleSearchResult closest = findRules(floatingLoan(), statement);
    EXPECT_TRUE(closest.complete);
    EXPECT_FALSE(closest.cancelled);
    EXPECT_EQ(closestSummary(closest), "没有规则能复现全部 " + rows + " 行；最接近的规则使 " +
                                           std::to_string(statement.rows.size() - 1) + " 行一致（" +
                                           first + "）");

    int asked = 0;
    const RuleSearchResult stopped =
        findRules(floatingLoan(), statement, [&asked] { return ++asked > 3; });
    EXPECT_TRUE(stopped.cancelled);
    EXPECT_FALSE(stopped.complete);
    EXPECT_FALSE(stopped.reproduced);
    EXPECT_EQ(stopped.schedulesRun, 4); // three, and the closest's own
    EXPECT_EQ(closestSummary(stopped).rfind("识别规则已停止，尚未找到能复现全部 " + rows, 0), 0U)
        << closestSummary(stopped);
}

namespace {

// The fewest changes from the defaults under which the contract gives every
// row, found by trying every combination of the options.
std::optional<int> fewestChangesOfAll(const LoanPlan &given, const BankStatement &statement)
{
    const Date last = statement.rows.back().date;
    std::vector<Contract::RateChange *> changes;
    std::vector<Contract::Prepayment *> prepayments;
    LoanPlan plan = given;
    for (Contract::RateChange &change : plan.rateChanges) {
        if (change.effective <= last)
            changes.push_back(&change);
    }
    for (Contract::Prepayment &prepayment : plan.prepayments) {
        if (prepayment.paid <= last && prepayment.amount)
            prepayments.push_back(&prepayment);
    }
    const std::size_t choices = 2 * (1 + changes.size() + prepayments.size());
    std::optional<int> fewest;
    for (unsigned bits = 0; bits < (1U << choices); ++bits) {
        const auto on = [&](std::size_t choice) { return (bits >> choice & 1) != 0; };
        plan.loan.rounding = {
            on(0) ? Contract::InstalmentRounding::HalfUp : Contract::InstalmentRounding::Up,
            on(1) ? Contract::InterestRounding::HalfUp : Contract::InterestRounding::DownWithCarry};
        std::size_t next = 2;
        for (Contract::RateChange *change : changes) {
            change->recompute =
                on(next++) ? Recompute::WithPeriodInterest : Recompute::FromPeriodStart;
            change->fromNextInstalment = on(next++);
        }
        for (Contract::Prepayment *prepayment : prepayments) {
            prepayment->adjust = on(next++) ? Adjust::ShortenTerm : Adjust::LowerInstalment;
            prepayment->recompute =
                on(next++) ? Recompute::FromPeriodStart : Recompute::WithPeriodInterest;
        }
        const int count = std::popcount(bits);
        if ((fewest && count >= *fewest) ||
            Contract::check(plan.loan, plan.rateChanges, plan.prepayments))
            continue;
        const Agreement agreed =
            agreement(statement, Contract::schedule(plan.loan, plan.rateChanges, plan.prepayments));
        if (!agreed.firstDifference)
            fewest = count;
    }
    return fewest;
}

} // namespace

// Carrying on one of two combinations in the same state loses nothing: the
// search finds as few changes as trying every combination does, with three
// or four events, most of them in one period, where the states crowd.
TEST(RuleSearchTest, FindsAsFewChangesAsTryingEveryCombination)
{
#if defined(__SANITIZE_ADDRESS__)
    const int statements = 10;
#else
    const int statements = 80;
#endif
    std::mt19937 random(28);
    int searched = 0;
    while (searched < statements) {
        const std::optional<HiddenChoices> c = hiddenChoices(random, 3, 4);
        if (!c)
            continue;
        const BankStatement statement = statementOf(c->planted, c->until);
        if (statement.rows.empty())
            continue;
        ++searched;
        SCOPED_TRACE("statement " + std::to_string(searched));
        const std::optional<int> fewest = fewestChangesOfAll(c->given, statement);
        ASSERT_TRUE(fewest); // the planted choices at least
        const RuleSearchResult found = findRules(c->given, statement);
        ASSERT_TRUE(found.reproduced) << found.reconciliation.summary;
        EXPECT_EQ(static_cast<int>(found.choices.size()), *fewest);
    }
}

// A statement that shows nothing but its days until a last figure no choice
// gives: every combination agrees until then, so their number grows with
// each event; the search stops at its bound and says so rather than that no
// rule exists.
TEST(RuleSearchTest, SaysSoWhenItCouldNotWeighEveryCombination)
{
    LoanPlan plan;
    plan.loan.principal = 30000000;
    plan.loan.rate = 49000;
    plan.loan.periods = 24; // short, for the many schedules it runs
    plan.loan.disbursed = 2021y / 1 / 10;
    plan.loan.firstDue = 2021y / 2 / 10;
    for (int month = 0; month < 10; ++month) {
        const Date day = 2021y / std::chrono::month(3 + month % 10) / 15;
        if (month % 2)
            plan.prepayments.push_back({day, 100000});
        else
            plan.rateChanges.push_back({day, 47000 - 500 * month});
    }
    BankStatement statement = statementOf(plan, 2022y / 6 / 30);
    for (StatementRow &row : statement.rows)
        row.payment = row.principal = row.interest = row.balance = std::nullopt;
    statement.rows.back().balance = 1;

    const RuleSearchResult found = findRules(plan, statement);
    EXPECT_FALSE(found.reproduced);
    EXPECT_FALSE(found.complete);
    EXPECT_FALSE(found.cancelled);
    EXPECT_EQ(closestSummary(found).rfind("可能的规则组合过多，识别规则未能查完；", 0), 0U)
        << closestSummary(found);
}

// Two thirds prepaid 缩短期限 pays the loan off within years, before a later
// prepayment of the plan: the combination the statement shows is one the
// engine refuses, so it is neither the answer nor the closest offered.
TEST(RuleSearchTest, NeverOffersACombinationTheEngineRefuses)
{
    LoanPlan given;
    given.loan.principal = 90000000;
    given.loan.rate = 49000;
    given.loan.periods = 360;
    given.loan.disbursed = 2021y / 7 / 27;
    given.loan.firstDue = 2021y / 8 / 27;
    given.prepayments = {{2022y / 6 / 15, 60000000}, {2035y / 3 / 5, 100000}};
    LoanPlan planted = given;
    planted.prepayments[0].adjust = Adjust::ShortenTerm;
    ASSERT_NE(Contract::check(planted.loan, planted.rateChanges, planted.prepayments),
              std::nullopt);
    ASSERT_EQ(Contract::check(given.loan, given.rateChanges, given.prepayments), std::nullopt);

    const RuleSearchResult found = findRules(given, statementOf(planted, 2024y / 1 / 1));
    EXPECT_FALSE(found.reproduced);
    EXPECT_TRUE(found.complete);
    EXPECT_TRUE(found.onlyRefusedReproduces);
    EXPECT_NE(closestSummary(found).find("落在贷款还清之后：请核对提前还款！"), std::string::npos)
        << closestSummary(found);
    EXPECT_EQ(Contract::check(found.plan.loan, found.plan.rateChanges, found.plan.prepayments),
              std::nullopt);
}
