/*
 * Checks the contract planner by feeding it small hand-built plans and comparing what comes back
 * with fixed figures, with the engine called directly, or with the planner's own per-loan
 * schedules. Builders near the top make loans and events, and planOf joins them into a Plan that
 * goes to Check for a refusal message and to Calculate for the schedules. The central helper is
 * expectCombinedInvariants, which holds the combined schedule against the loans it was made of;
 * fixed, random and deliberately senseless plans run through it. Later tests cover the text
 * writers, the number readers, the quote lists, the yearly totals, penalties and recurring
 * prepayments. Money is in cents and rates are in units of 0.0001 %, so 56300 is 5.63 % and 100
 * units are one basis point.
 */
#include "contract/ContractPlan.h"
#include "PostingRows.h"
#include "base/OleDate.h"
#include "contract/ContractPlan.h"
#include "contract/ContractPlanInputs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using namespace ContractPlan;
using Contract::Kind;
using Contract::Posting;

// Does no checking: the chrono types hold impossible dates, and the refusal tests use that to pass
// in on(2022, 2, 30) as a date the planner must reject.
Date on(int year, unsigned month, unsigned day)
{
    return Date{std::chrono::year{year}, std::chrono::month{month}, std::chrono::day{day}};
}

// Goes through a day count, so month lengths and leap years come out right: 31 January plus 1 is 1
// February. The date passed in should be a real one.
Date addDays(Date day, int days)
{
    return Date{std::chrono::sys_days{day} + std::chrono::days{days}};
}

// The statement the planner was built for: 900 000 at LPR + 98 BP from
// 27 July 2021, 360 months, repriced every 1 January.
LoanTerms statementLoan()
{
    LoanTerms terms;
    // The rate is left at 0 because a floating loan gets its rate from the quotes and the spread.
    // With the quote of 4.65 % in force on the disbursement day that is 46500 + 9800 = 56300.
    terms.loan = {90'000'000, 0, 360, on(2021, 7, 27), on(2021, 8, 27), {}, {}};
    terms.mode = RateMode::Floating;
    terms.floating = {9800, Contract::Repricing::EveryJanuaryFirst, {}};
    return terms;
}

// A 公积金贷款 at a fixed 3.10 %, due on the same day as the statement's.
LoanTerms fundLoan()
{
    LoanTerms terms;
    // The mode is left at its default, which the refusal test for a spread change on this loan
    // shows to be a fixed rate. The 31000 is therefore the rate the loan really runs at, unlike
    // the 0 in statementLoan.
    terms.loan = {40'000'000, 31000, 300, on(2021, 7, 27), on(2021, 8, 27), {}, {}};
    return terms;
}

// The empty braces leave the clerk's repricing choices out. The 公积金 rate table isn't given either
// and keeps the default of Plan; the fund tests depend on that default having rows, and the test
// for a missing table has to clear it first.
Plan planOf(std::vector<LoanTerms> loans, std::vector<Event> events = {})
{
    return {std::move(loans), std::move(events), {}, Contract::shippedLpr()};
}

// The amount is in cents, so 10'000'000 is 100 000 yuan. The recompute option is set here rather
// than left at its default, and the adjust option lowers the instalment unless a test asks for a
// shorter term.
Event prepay(int loan, Date day, Cents amount,
             Contract::Adjust adjust = Contract::Adjust::LowerInstalment)
{
    Event event;
    event.kind = EventKind::Prepayment;
    event.loan = loan;
    event.date = day;
    event.amount = amount;
    event.adjust = adjust;
    event.recompute = Contract::Recompute::WithPeriodInterest;
    return event;
}

// Sets no amount, because a pay-off clears whatever is owed on its day. The tests read that sum
// from the posted row.
Event payOff(int loan, Date day)
{
    Event event;
    event.kind = EventKind::PayOff;
    event.loan = loan;
    event.date = day;
    return event;
}

// The kind is a parameter because the rate field of an event carries two meanings: a new yearly
// rate for a RateChange and a new spread for a SpreadChange. The other options keep their
// defaults, and tests that need them set them on the returned event.
Event rateChange(int loan, Date day, RateUnits rate, EventKind kind = EventKind::RateChange)
{
    Event event;
    event.kind = kind;
    event.loan = loan;
    event.date = day;
    event.rate = rate;
    return event;
}

// The figure is the new spread itself and not the difference from the old one: 6800 on a loan with
// 98 BP leaves it at 68 BP.
Event spreadChange(int loan, Date day, RateUnits spread)
{
    return rateChange(loan, day, spread, EventKind::SpreadChange);
}

// ---------------------------------------------------------------- invariants of the whole

int kindOrder(Kind kind)
{
    // Postings of one day come in this order: instalment, then prepayment, then pay-off. Since
    // anything that is neither of the first two ranks last, a new kind would share the pay-off's
    // slot until it is given a number here.
    return kind == Kind::Instalment ? 0 : kind == Kind::Prepayment ? 1 : 2;
}

using Slot = std::tuple<int, unsigned, unsigned, int>; // date, then kind in posting order

// The date parts are turned into plain integers so that the tuple's built-in comparison sorts by
// year, month, day and then kind. That same comparison checks the row order of the combined
// schedule.
Slot slotOf(const Posting &row)
{
    return {static_cast<int>(row.date.year()), static_cast<unsigned>(row.date.month()),
            static_cast<unsigned>(row.date.day()), kindOrder(row.kind)};
}

// The map holds pointers into schedule.rows, so the schedule must outlive it and its rows must not
// change meanwhile; a temporary schedule would leave them dangling. Within a slot the rows keep
// the order of the schedule, and the pairing of k-th with k-th posting relies on that.
std::map<Slot, std::vector<const Posting *>> bySlot(const Contract::Schedule &schedule)
{
    std::map<Slot, std::vector<const Posting *>> slots;
    for (const Posting &row : schedule.rows)
        slots[slotOf(row)].push_back(&row);
    return slots;
}

// What a loan owes before its first posting: its principal.
Cents owedAtStart(const Contract::Schedule &loan)
{
    // The first row's balance is what is left after it, so adding back the principal it paid gives
    // the sum owed before. A first row that pays 100 and leaves 900 means 1000 was owed. A loan
    // without rows counts as owing nothing, which lets refused plans pass through the same checks.
    return loan.rows.empty() ? 0 : loan.rows.front().balance + loan.rows.front().principal;
}

// What a loan owes after everything it posted up to the end of `day`.
Cents owedAfter(const Contract::Schedule &loan, Date day)
{
    // Starts from the full principal, so a loan that has posted nothing by that day counts as
    // wholly owed. Later rows overwrite earlier ones, which makes the last row of the day decide
    // when several fall on it; this needs rows in date order.
    Cents owed = owedAtStart(loan);
    for (const Posting &row : loan.rows) {
        if (row.date <= day)
            owed = row.balance;
    }
    return owed;
}

// The whole against its loans, slot by slot (a day and a kind): each
// loan's k-th posting of a slot is in the whole's k-th row of it.
void expectSlotsAddUp(const Result &result)
{
    // Groups the combined schedule and the loans by slot, then rebuilds the sums from the loans
    // and compares them. Both sides are read from the same Result, so this proves that the adding
    // up is right, not that the loans' own figures are.
    const auto whole = bySlot(result.combined);
    std::vector<std::map<Slot, std::vector<const Posting *>>> loans;
    std::size_t slotCount = 0;
    for (const Contract::Schedule &loan : result.perLoan)
        loans.push_back(bySlot(loan));
    for (const auto &[slot, rows] : whole) {
        std::size_t longest = 0;
        for (const auto &loan : loans) {
            const auto found = loan.find(slot);
            // The combined schedule needs as many rows in a slot as the busiest loan has. If one
            // loan prepays once on a day and the other twice, two rows are expected: the first
            // adds both loans' first prepayments, the second holds the remaining one alone.
            longest = std::max(longest, found == loan.end() ? 0 : found->second.size());
        }
        // With a different number of rows the pairing below would compare the wrong postings. A
        // failed ASSERT leaves this helper only, so the calling test carries on.
        ASSERT_EQ(rows.size(), longest);
        for (std::size_t k = 0; k < rows.size(); ++k) {
            Cents payment = 0, principal = 0, interest = 0;
            int period = 0;
            std::vector<const Posting *> parts;
            for (const auto &loan : loans) {
                const auto found = loan.find(slot);
                // A loan that has no posting in this slot, or has run out of them, adds nothing to
                // the row. Leaving out the second condition would read past the end of that loan's
                // list.
                if (found == loan.end() || k >= found->second.size())
                    continue;
                const Posting &part = *found->second[k];
                payment += part.payment;
                principal += part.principal;
                interest += part.interest;
                period = std::max(period, part.period);
                parts.push_back(&part);
            }
            const Posting &row = *rows[k];
            EXPECT_EQ(row.payment, payment);
            EXPECT_EQ(row.principal, principal);
            EXPECT_EQ(row.interest, interest);
            EXPECT_EQ(row.period, period);
            // A row fed by one loan keeps that loan's rate and its split of days. Where loans were
            // added together no one rate is true of the row, so the rate must be 0 and the
            // segments empty, and the table then shows blanks there.
            if (parts.size() == 1) {
                EXPECT_EQ(row.rate, parts[0]->rate);
                EXPECT_EQ(row.segments.size(), parts[0]->segments.size());
            } else {
                EXPECT_EQ(row.rate, 0);
                EXPECT_TRUE(row.segments.empty());
            }
        }
        ++slotCount;
    }
    // No loan's slot is missing from the whole.
    std::map<Slot, int> all;
    for (const auto &loan : loans) {
        for (const auto &entry : loan)
            all[entry.first] = 1;
    }
    // The loop above visits the slots of the combined schedule, and the row count check there ties
    // each to at least one loan. Equal numbers of slots therefore mean equal sets; a loan's
    // posting left out of the whole would show up here as a smaller count.
    EXPECT_EQ(slotCount, all.size());
}

// Holds for refused plans as well as accepted ones: without rows the sums are all zero and the
// final balance check is skipped. It works in integer cents, so the comparisons are exact. Two
// balances are followed, one row by row through the running sum and one day by day through
// owedAfter, and they must meet at the end of each posting day.
void expectCombinedInvariants(const Result &result)
{
    const Contract::Schedule &whole = result.combined;
    Cents principal = 0, interest = 0, paid = 0, owed = 0, penalty = 0;
    Cents loanPrincipal = 0, loanInterest = 0, loanPaid = 0, loanPenalty = 0;
    for (const Contract::Schedule &loan : result.perLoan) {
        owed += owedAtStart(loan);
        loanPrincipal += loan.totalPrincipal;
        loanInterest += loan.totalInterest;
        loanPaid += loan.totalPaid;
        loanPenalty += loan.totalPenalty;
    }
    for (std::size_t r = 0; r < whole.rows.size(); ++r) {
        const Posting &row = whole.rows[r];
        SCOPED_TRACE("row " + std::to_string(r));
        if (r > 0) {
            // Equal neighbours are allowed, because two prepayments by one loan on the same day
            // give two rows in one slot.
            EXPECT_LE(slotOf(whole.rows[r - 1]), slotOf(row));
        }
        // A penalty is no part of the payment. It is summed apart and compared with its own total,
        // so a row's payment must stay principal plus interest even when a penalty is charged.
        EXPECT_EQ(row.payment, row.principal + row.interest);
        // What both owe falls by what each row pays off.
        EXPECT_EQ(row.balance, owed - row.principal);
        owed = row.balance;
        // After a day's last row, what both still owe after that day.
        if (r + 1 == whole.rows.size() || whole.rows[r + 1].date != row.date) {
            Cents after = 0;
            for (const Contract::Schedule &loan : result.perLoan)
                after += owedAfter(loan, row.date);
            EXPECT_EQ(row.balance, after);
        }
        principal += row.principal;
        interest += row.interest;
        paid += row.payment;
        penalty += row.penalty;
    }
    // Each total is compared twice, with the sum of the loans' totals and with the sum over the
    // combined rows. The two comparisons together catch a total that was copied correctly but no
    // longer fits its rows.
    EXPECT_EQ(whole.totalPenalty, loanPenalty);
    EXPECT_EQ(whole.totalPenalty, penalty);
    EXPECT_EQ(whole.totalPrincipal, loanPrincipal);
    EXPECT_EQ(whole.totalInterest, loanInterest);
    EXPECT_EQ(whole.totalPaid, loanPaid);
    EXPECT_EQ(whole.totalPrincipal, principal);
    EXPECT_EQ(whole.totalInterest, interest);
    EXPECT_EQ(whole.totalPaid, paid);
    if (!whole.rows.empty()) {
        EXPECT_EQ(whole.rows.back().balance, 0);
    }
    expectSlotsAddUp(result);
}

// ---------------------------------------------------------------- the statement

TEST(ContractPlanStatementTest, FloatingLoanRepricedOnTheFirstOfJanuary)
{
    const Plan plan = planOf({statementLoan()});
    ASSERT_EQ(Check(plan), std::nullopt);

    const std::vector<Repricing> repricings = Repricings(plan);
    ASSERT_FALSE(repricings.empty());
    EXPECT_EQ(repricings.front().loan, 0);
    // No entry is expected for 1 January 2022, since the rate was the same then: repricings that
    // change nothing aren't listed. The first listed one brings 43000 + 9800 = 52800.
    EXPECT_EQ(repricings.front().change.effective, on(2023, 1, 1)); // 2022 kept 4.65
    EXPECT_EQ(repricings.front().change.rate, 52800);               // LPR 4.30 + 98 BP

    const Result result = Calculate(plan);
    ASSERT_EQ(result.perLoan.size(), 1U);
    const Contract::Schedule &s = result.combined;
    const Posting &first = instalmentOf(s, 1);
    EXPECT_EQ(first.rate, 56300); // LPR 4.65 on the 放款日 + 98 BP
    EXPECT_EQ(first.payment, 518375);
    // August 2021 is instalment 1, so January 2023, 17 months later, is number 18.
    const Posting &january = instalmentOf(s, 18);
    EXPECT_EQ(january.date, on(2023, 1, 27));
    EXPECT_EQ(CentsText(january.payment, "."), "4992.85");
    EXPECT_EQ(CentsText(january.principal, "."), "1073.18");
    // Before this instalment 881957.60 + 1073.18 = 883030.78 is owed. On a 360-day year, 4 days at
    // 5.63 % give 552.38 and 26 days at 5.28 % give 3367.29, together 3919.67. The parts have to
    // be rounded one by one: the unrounded sum, 3919.6755, would come to 3919.68.
    EXPECT_EQ(CentsText(january.interest, "."), "3919.67");
    EXPECT_EQ(CentsText(january.balance, "."), "881957.60");
    // The period runs from 27 December to 27 January and counts as 30 days whatever the calendar
    // says. The new rate starts on 1 January, which is 4 days in by that count, leaving 26.
    EXPECT_EQ(SegmentsText(january), "4天×5.63%＋26天×5.28%");
    EXPECT_EQ(RateText(january.rate), "5.28%");
    EXPECT_EQ(SegmentsText(first), "30天×5.63%");
    expectCombinedInvariants(result);
}

TEST(ContractPlanStatementTest, TableShowsThePostingsAsTheGridDoes)
{
    const Result result = Calculate(planOf({statementLoan()}));
    const Contract::Schedule &s = result.combined;
    // A comma is passed as the decimal separator to show where it goes: the amounts are written
    // with it, while the rates and the day split below keep their dot.
    const ScheduleTable table =
        MakeContractTable("按合同入账", {{"贷款本金", TextCell("900000"), "元"}}, s, ",");
    EXPECT_EQ(table.title, "按合同入账");
    ASSERT_EQ(table.inputs.size(), 1U);
    EXPECT_EQ(table.header, (std::vector<std::string>{"期数", "日期", "类型", "还款额", "本金",
                                                      "利息", "剩余本金", "利率", "计息"}));
    ASSERT_EQ(table.rows.size(), s.rows.size());

    const auto january = std::find_if(s.rows.begin(), s.rows.end(), [](const Posting &row) {
        return row.date == on(2023, 1, 27);
    });
    ASSERT_NE(january, s.rows.end());
    // The position found in the schedule is used as the position in the table, which works because
    // the table has one row per posting in the same order. The loan has no events, so a single row
    // falls on the day searched for.
    const std::vector<TableCell> &cells = table.rows[january - s.rows.begin()];
    std::vector<std::string> texts;
    for (const TableCell &cell : cells)
        texts.push_back(cell.text);
    EXPECT_EQ(texts,
              (std::vector<std::string>{"18", "2023年1月27日", "月供", "4992,85", "1073,18",
                                        "3919,67", "881957,60", "5.28%", "4天×5.63%＋26天×5.28%"}));
    // A cell carries a typed value beside its text: the date as the number EncodeDate gives and
    // the amounts in yuan, not in cents.
    EXPECT_EQ(cells[1].kind, TableCell::Kind::Date);
    EXPECT_EQ(cells[1].value, EncodeDate(2023, 1, 27));
    EXPECT_EQ(cells[3].kind, TableCell::Kind::Money);
    EXPECT_EQ(cells[3].value, 4992.85);
    EXPECT_EQ(cells[6].value, 881957.60);

    ASSERT_EQ(table.totals.size(), table.header.size());
    EXPECT_EQ(table.totals[0].text, "合计");
    EXPECT_EQ(table.totals[3].text, CentsText(s.totalPaid, ","));
    EXPECT_EQ(table.totals[4].text, "900000,00");
    EXPECT_EQ(table.totals[5].text, CentsText(s.totalInterest, ","));
    // These columns have nothing to add up, the remaining principal among them, since it is a
    // state after each row and not a flow. Their cells must still exist, so that the totals line
    // has as many cells as the header.
    for (const std::size_t blank : {1, 2, 6, 7, 8})
        EXPECT_EQ(table.totals[blank].text, "") << "column " << blank;
}

TEST(ContractPlanStatementTest, TableOfTwoLoansShowsRatesOnlyWhereOneLoanPosts)
{
    Plan plan = planOf({statementLoan(), fundLoan()},
                       {prepay(0, on(2022, 3, 15), 10'000'000), prepay(1, on(2022, 3, 15), 100),
                        prepay(1, on(2022, 3, 15), 200), payOff(1, on(2022, 4, 1))});
    ASSERT_EQ(Check(plan), std::nullopt);
    const ScheduleTable table = MakeContractTable({}, {}, Calculate(plan).combined, ".");
    // Collects chosen columns of the nth row on a date, counting from 0. The counter is lowered at
    // each row of that date and wraps round to a huge number once it has hit 0, so no second row
    // is added. If there is no such row the result is empty, which is why the callers that index
    // into it check the size first.
    const auto row = [&table](const char *date, std::size_t nth) {
        std::vector<std::string> texts;
        for (const std::vector<TableCell> &cells : table.rows) {
            if (cells[1].text == date && nth-- == 0) {
                for (std::size_t column : {2, 3, 4, 5, 7, 8})
                    texts.push_back(cells[column].text);
            }
        }
        return texts;
    };
    // 类型, 还款额, 本金, 利息, 利率, 计息
    using Texts = std::vector<std::string>;
    // The first prepayments of the two loans share a row: 100 000.00 + 1.00. The fund's second
    // one, 2.00, has no partner in the other loan, so it stands in a row of its own and can show
    // its 3.10 %.
    EXPECT_EQ(row("2022年3月15日", 0),
              (Texts{"提前还款", "100001.00", "100001.00", "0.00", "", ""}));
    EXPECT_EQ(row("2022年3月15日", 1), (Texts{"提前还款", "2.00", "2.00", "0.00", "3.10%", ""}));
    const Texts payOffRow = row("2022年4月1日", 0);
    ASSERT_EQ(payOffRow.size(), 6U);
    EXPECT_EQ(payOffRow[0], "结清");
    EXPECT_EQ(payOffRow[4], "3.10%");
    // From 27 March to 1 April is 4 days when March counts as 30, although the calendar has 5.
    EXPECT_EQ(payOffRow[5], "4天×3.10%"); // from the 27 March due date
    // Both instalments in one row: neither loan's rate is the row's.
    const Texts march = row("2022年3月27日", 0);
    ASSERT_EQ(march.size(), 6U);
    EXPECT_EQ(march[0], "月供");
    EXPECT_EQ(march[4], "");
    EXPECT_EQ(march[5], "");
}

// ---------------------------------------------------------------- the clerk's options

TEST(ContractPlanOptionsTest, RepricingChoicesAndSpreadEventsReachTheEngine)
{
    // What the engine posts for the statement when the first repricing
    // takes the options given.
    const auto engineWith = [](bool fromNext, Contract::Recompute recompute) {
        const LoanTerms terms = statementLoan();
        Contract::Loan loan = terms.loan;
        // The loan's own rate is 0 in statementLoan and must be filled in before the engine is
        // called, or the months up to the first repricing would bear no interest.
        loan.rate = Contract::rateAtDisbursement(loan, terms.floating, Contract::shippedLpr());
        std::vector<Contract::RateChange> changes =
            Contract::rateChanges(loan, terms.floating, Contract::shippedLpr());
        changes.front().fromNextInstalment = fromNext;
        changes.front().recompute = recompute;
        return Contract::schedule(loan, changes, {});
    };
    using Contract::Recompute;
    struct Case
    {
        const char *name;
        std::vector<RepricingChoice> choices;
        bool fromNext;
        Recompute recompute;
    };
    // The cases keep to the first repricing, 1 January 2023, because engineWith alters the first
    // change in the list. They also fix two rules: of several choices for one day the last counts,
    // and a choice whose loan or day doesn't match is ignored without a refusal.
    const Case cases[] = {
        {"no choice", {}, false, Recompute::FromPeriodStart},
        {"月供下期调整",
         {{0, on(2023, 1, 1), true, Recompute::FromPeriodStart}},
         true,
         Recompute::FromPeriodStart},
        {"按本期实计利息",
         {{0, on(2023, 1, 1), false, Recompute::WithPeriodInterest}},
         false,
         Recompute::WithPeriodInterest},
        {"the last given for the day",
         {{0, on(2023, 1, 1), false, Recompute::WithPeriodInterest},
          {0, on(2023, 1, 1), true, Recompute::FromPeriodStart}},
         true,
         Recompute::FromPeriodStart},
        {"another loan's or another day's changes nothing",
         {{1, on(2023, 1, 1), true, Recompute::WithPeriodInterest},
          {0, on(2023, 1, 2), true, Recompute::WithPeriodInterest}},
         false,
         Recompute::FromPeriodStart},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Plan plan = planOf({statementLoan()});
        plan.repricingChoices = c.choices;
        ASSERT_EQ(Check(plan), std::nullopt);
        const std::vector<Repricing> repricings = Repricings(plan);
        ASSERT_FALSE(repricings.empty());
        EXPECT_EQ(repricings.front().change.fromNextInstalment, c.fromNext);
        EXPECT_EQ(repricings.front().change.recompute, c.recompute);
        const Contract::Schedule expected = engineWith(c.fromNext, c.recompute);
        const Contract::Schedule s = Calculate(plan).perLoan.at(0);
        ASSERT_EQ(s.rows.size(), expected.rows.size());
        EXPECT_EQ(instalmentOf(s, 18).payment, instalmentOf(expected, 18).payment);
        EXPECT_EQ(instalmentOf(s, 19).payment, instalmentOf(expected, 19).payment);
        EXPECT_EQ(s.totalInterest, expected.totalInterest);
    }
    // The options make a difference the cases above can see.
    EXPECT_EQ(instalmentOf(engineWith(true, Recompute::FromPeriodStart), 18).payment, 518375);
    // If the two recompute options gave the same instalment, the comparisons in the loop would
    // pass even when the planner ignored the choice. This keeps the cases meaningful.
    EXPECT_NE(instalmentOf(engineWith(false, Recompute::WithPeriodInterest), 19).payment,
              instalmentOf(engineWith(false, Recompute::FromPeriodStart), 19).payment);
}

TEST(ContractPlanOptionsTest, SpreadEventsChangeTheRateFromTheirDay)
{
    Plan plan = planOf({statementLoan()});
    // Falls inside a period, 13 days after the due date of 27 April, so the instalment of May has
    // to be split between the old and the new rate.
    Event cut = spreadChange(0, on(2022, 5, 10), 6800); // 加点 98 → 68 BP
    cut.recompute = Contract::Recompute::WithPeriodInterest;
    Event onRepricing = spreadChange(0, on(2024, 1, 1), 3800);
    onRepricing.fromNextInstalment = true;
    plan.events = {cut, onRepricing};
    ASSERT_EQ(Check(plan), std::nullopt);

    // The engine gets every rate change, the cut's among them.
    const std::vector<Contract::RateChange> r = InputsOf(plan, 0).changes;
    ASSERT_GE(r.size(), 3U);
    // The cut takes the quote of the 放款日, 4.65, with its own options.
    EXPECT_EQ(r[0].effective, on(2022, 5, 10));
    // The quote doesn't move on a spread change: 46500 from the disbursement day plus the new 6800
    // gives 53300. The repricing of January 2023 then adds the same 6800 to 43000.
    EXPECT_EQ(r[0].rate, 53300);
    EXPECT_EQ(r[0].recompute, Contract::Recompute::WithPeriodInterest);
    EXPECT_FALSE(r[0].fromNextInstalment);
    EXPECT_EQ(r[1].effective, on(2023, 1, 1));
    EXPECT_EQ(r[1].rate, 49800); // 4.30 + 68 BP
    EXPECT_EQ(r[1].recompute, Contract::Recompute::FromPeriodStart);
    // On a repricing day the two are one change.
    EXPECT_EQ(r[2].effective, on(2024, 1, 1));
    // The new quote and the new spread meet in a single change, 45800. Two changes on one day
    // would leave it to their order which rate holds. The options come from the spread event, as
    // no choice was given for the day.
    EXPECT_EQ(r[2].rate, 42000 + 3800);
    EXPECT_TRUE(r[2].fromNextInstalment);

    // The loan's own list is replaced by the events': none of its entries counts.
    Plan stale = plan;
    // Dated before the first event on purpose: if the loan's own list still counted, its entry of
    // 1 February 2022 would come first and the check below would see it.
    stale.loans[0].floating.spreadChanges = {{on(2022, 2, 1), 0, false}};
    EXPECT_EQ(InputsOf(stale, 0).changes.front().effective, on(2022, 5, 10));

    const Contract::Schedule s = Calculate(plan).combined;
    const Posting &may = instalmentOf(s, 10); // 2022-04-27 to 2022-05-27
    ASSERT_EQ(may.segments.size(), 2U);
    EXPECT_EQ(SegmentsText(may), "13天×5.63%＋17天×5.33%");
}

// ---------------------------------------------------------------- two loans

// 商业贷款 and 公积金贷款 from the same day, their instalments on the same
// days, with prepayments of both on one day, a second of one loan that day,
// and a due date on which one loan prepays and the other is paid off.
Plan sameDayPlan()
{
    // On 15 March 2022 the loans prepay 100 000 and 50 000, which share a row, and the fund
    // another 10 000, which doesn't. On 27 June 2024 the prepayment and the pay-off are of
    // different kinds and so can't share one. Several tests rely on these sums, the yearly totals
    // among them.
    return planOf({statementLoan(), fundLoan()},
                  {prepay(0, on(2022, 3, 15), 10'000'000, Contract::Adjust::ShortenTerm),
                   prepay(1, on(2022, 3, 15), 5'000'000), prepay(1, on(2022, 3, 15), 1'000'000),
                   rateChange(1, on(2023, 3, 1), 28500), prepay(0, on(2024, 6, 27), 2'000'000),
                   payOff(1, on(2024, 6, 27))});
}

// The 公积金贷款 later and due on the 10th; only on one of its due dates do
// both loans prepay.
Plan interleavedPlan()
{
    // From 3 September to 10 October the first period counts 37 days, longer than a month, which a
    // test reads back from the day split. Equal principal is chosen here so that two repayment
    // methods are combined.
    LoanTerms fund = fundLoan();
    fund.loan.disbursed = on(2021, 9, 3);
    fund.loan.firstDue = on(2021, 10, 10);
    fund.loan.method = Contract::Method::EqualPrincipal;
    return planOf({statementLoan(), fund},
                  {prepay(0, on(2022, 3, 10), 10'000'000), prepay(1, on(2022, 3, 10), 2'000'000),
                   payOff(1, on(2023, 11, 20))});
}

// A 加点 change on a day the LPR does not reprice is the clerk's event and
// nothing else: the repricing rows are the repricing days only, and the
// event's own options are the ones the engine takes, whatever choice was
// left keyed to that day.
TEST(ContractPlanOptionsTest, SpreadChangeOffARepricingDayIsOnlyTheClerksEvent)
{
    using Contract::Recompute;
    // The last two fields are the options expected in the engine's input, which may come from the
    // event or from the choice. The rule the cases spell out: where the spread day is also a
    // repricing day a choice keyed to it wins; on any other day the choice has no effect.
    struct Case
    {
        const char *name;
        Contract::Repricing repricing;
        Date spreadDay;
        std::vector<RepricingChoice> choices;
        bool listedAsRepricing; // the spread day among Repricings
        bool fromNext;          // what the engine takes on the spread day
        Recompute recompute;
    };
    const Date sep25 = on(2023, 9, 25);
    const Case cases[] = {
        {"between two 1 January repricings",
         Contract::Repricing::EveryJanuaryFirst,
         sep25,
         {},
         false,
         true,
         Recompute::WithPeriodInterest},
        {"a choice left on that day does not override the event",
         Contract::Repricing::EveryJanuaryFirst,
         sep25,
         {{0, sep25, false, Recompute::FromPeriodStart}},
         false,
         true,
         Recompute::WithPeriodInterest},
        {"on 1 January it is also the repricing",
         Contract::Repricing::EveryJanuaryFirst,
         on(2024, 1, 1),
         {},
         true,
         true,
         Recompute::WithPeriodInterest},
        {"on 1 January the repricing's choice wins",
         Contract::Repricing::EveryJanuaryFirst,
         on(2024, 1, 1),
         {{0, on(2024, 1, 1), false, Recompute::FromPeriodStart}},
         true,
         false,
         Recompute::FromPeriodStart},
        {"1 January is no repricing day of an anniversary contract",
         Contract::Repricing::EveryAnniversary,
         on(2024, 1, 1),
         {{0, on(2024, 1, 1), false, Recompute::FromPeriodStart}},
         false,
         true,
         Recompute::WithPeriodInterest},
        {"on the anniversary it is also the repricing",
         Contract::Repricing::EveryAnniversary,
         on(2023, 7, 27),
         {},
         true,
         true,
         Recompute::WithPeriodInterest},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Plan plan = planOf({statementLoan()});
        plan.loans[0].floating.repricing = c.repricing;
        Event spread = spreadChange(0, c.spreadDay, 4800); // 98 → 48 BP
        // Both options are set to something other than what a repricing gets without a choice,
        // which is false and FromPeriodStart. So the result shows whether the event's options or
        // the defaults reached the engine.
        spread.fromNextInstalment = true;
        spread.recompute = Recompute::WithPeriodInterest;
        plan.events = {spread};
        plan.repricingChoices = c.choices;
        ASSERT_EQ(Check(plan), std::nullopt);

        // Every listed row is on a repricing day of the contract.
        const std::vector<Repricing> listed = Repricings(plan);
        // An empty list would make the loop below pass without checking anything.
        ASSERT_FALSE(listed.empty());
        for (const Repricing &r : listed) {
            const Date day = r.change.effective;
            // The anniversary is that of the disbursement on 27 July 2021. A spread change on 25
            // September 2023 that slipped into the list would fail either test.
            if (c.repricing == Contract::Repricing::EveryJanuaryFirst)
                EXPECT_TRUE(day.month() == std::chrono::January && day.day() == std::chrono::day{1})
                    << Contract::chineseDate(day);
            else
                EXPECT_TRUE(day.month() == std::chrono::July && day.day() == std::chrono::day{27})
                    << Contract::chineseDate(day);
        }
        const bool listedOnSpreadDay =
            std::any_of(listed.begin(), listed.end(),
                        [&](const Repricing &r) { return r.change.effective == c.spreadDay; });
        EXPECT_EQ(listedOnSpreadDay, c.listedAsRepricing);

        // The engine still gets the change, with the options that count.
        const std::vector<Contract::RateChange> changes = InputsOf(plan, 0).changes;
        // Looks in the engine's input instead of the repricing list, since a spread change on an
        // ordinary day must be missing from the one and present in the other.
        const auto onDay =
            std::find_if(changes.begin(), changes.end(),
                         [&](const Contract::RateChange &r) { return r.effective == c.spreadDay; });
        ASSERT_NE(onDay, changes.end());
        EXPECT_EQ(onDay->fromNextInstalment, c.fromNext);
        EXPECT_EQ(onDay->recompute, c.recompute);
        // Every repricing listed is among the engine's changes, alike.
        for (const Repricing &r : listed) {
            // Compares date, rate and both options, because the list shown to the clerk and the
            // changes the engine computes with must not drift apart.
            EXPECT_TRUE(std::any_of(changes.begin(), changes.end(),
                                    [&](const Contract::RateChange &e) {
                                        return e.effective == r.change.effective &&
                                               e.rate == r.change.rate &&
                                               e.fromNextInstalment ==
                                                   r.change.fromNextInstalment &&
                                               e.recompute == r.change.recompute;
                                    }))
                << Contract::chineseDate(r.change.effective);
        }
    }
}

TEST(ContractPlanCombinedTest, SameDayPostingsAreAddedIntoOneRow)
{
    const Plan plan = sameDayPlan();
    ASSERT_EQ(Check(plan), std::nullopt);
    const Result result = Calculate(plan);
    ASSERT_EQ(result.perLoan.size(), 2U);
    expectCombinedInvariants(result);
    const Contract::Schedule &loan0 = result.perLoan[0], &loan1 = result.perLoan[1];
    const Contract::Schedule &whole = result.combined;

    // The first instalment: both loans' together, at no one rate.
    const Posting &first = whole.rows.front();
    EXPECT_EQ(first.date, on(2021, 8, 27));
    EXPECT_EQ(first.payment, loan0.rows[0].payment + loan1.rows[0].payment);
    EXPECT_EQ(first.balance, loan0.rows[0].balance + loan1.rows[0].balance);
    EXPECT_EQ(first.rate, 0);
    EXPECT_TRUE(first.segments.empty());

    // 15 March 2022: the prepayments of both in one row, the fund's second alone.
    std::vector<const Posting *> march;
    for (const Posting &row : whole.rows) {
        if (row.date == on(2022, 3, 15))
            march.push_back(&row);
    }
    ASSERT_EQ(march.size(), 2U);
    EXPECT_EQ(march[0]->kind, Kind::Prepayment);
    EXPECT_EQ(march[0]->principal, 15'000'000);
    EXPECT_EQ(march[1]->principal, 1'000'000);
    EXPECT_EQ(march[1]->rate, 31000);
    // Both rows already include the other loan's debt, so the difference between them is just the
    // 10 000 yuan of the fund's second prepayment.
    EXPECT_EQ(march[0]->balance - march[1]->balance, 1'000'000);

    // 27 June 2024: the instalments, the 商业贷款's prepayment, the fund's 结清.
    std::vector<Kind> kinds;
    for (const Posting &row : whole.rows) {
        if (row.date == on(2024, 6, 27))
            kinds.push_back(row.kind);
    }
    // Four postings give three rows here: the two instalments are added together, while the
    // prepayment of one loan and the pay-off of the other keep their own rows.
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::Instalment, Kind::Prepayment, Kind::PayOff}));
    EXPECT_EQ(loan1.rows.back().kind, Kind::PayOff);
    // From then on the whole is the 商业贷款 alone, its rate and split months included.
    const Posting &afterwards = whole.rows.back();
    // The last row belongs to one loan alone, so it must carry that loan's rate and period instead
    // of the 0 used for rows that were added together.
    EXPECT_EQ(afterwards.rate, loan0.rows.back().rate);
    EXPECT_EQ(afterwards.period, loan0.rows.back().period);
    EXPECT_EQ(afterwards.date, loan0.rows.back().date);
}

TEST(ContractPlanCombinedTest, LoansOnDifferentDaysInterleave)
{
    const Plan plan = interleavedPlan();
    ASSERT_EQ(Check(plan), std::nullopt);
    const Result result = Calculate(plan);
    expectCombinedInvariants(result);
    const Contract::Schedule &whole = result.combined;
    // The due dates, the 27th and the 10th, never meet, so the rows of the loans stay apart except
    // for the prepayments of 10 March 2022. That one shared row accounts for the minus 1.
    ASSERT_EQ(whole.rows.size(), result.perLoan[0].rows.size() + result.perLoan[1].rows.size() - 1);
    // The fund's instalment first, then both prepayments in one row.
    std::vector<std::pair<Kind, Cents>> tenth;
    for (const Posting &row : whole.rows) {
        if (row.date == on(2022, 3, 10))
            tenth.push_back({row.kind, row.principal});
    }
    ASSERT_EQ(tenth.size(), 2U);
    EXPECT_EQ(tenth[0].first, Kind::Instalment);
    EXPECT_EQ(tenth[1], std::make_pair(Kind::Prepayment, Cents{12'000'000}));
    // Before the fund's first posting it is owed whole.
    EXPECT_EQ(whole.rows[0].date, on(2021, 8, 27));
    // The fund is paid out on 3 September 2021, after this row of 27 August, yet its 400 000 is
    // already in the balance. Counting it from the start is what lets the running balance fall by
    // each row's principal without ever jumping up.
    EXPECT_EQ(whole.rows[0].balance, result.perLoan[0].rows[0].balance + 40'000'000);
    EXPECT_EQ(SegmentsText(whole.rows[0]), "30天×5.63%");
    EXPECT_EQ(whole.rows[2].date, on(2021, 10, 10));
    EXPECT_EQ(SegmentsText(whole.rows[2]), "37天×3.10%");
}

TEST(ContractPlanCombinedTest, PeriodIsTheLargerWhereTheLoansDisagree)
{
    // Starting one month later on the same day of the month makes the due dates coincide while the
    // counts differ: on 27 September one loan is at its 2nd instalment and the other at its 1st.
    LoanTerms later = fundLoan();
    later.loan.disbursed = on(2021, 8, 27);
    later.loan.firstDue = on(2021, 9, 27);
    const Result result = Calculate(planOf({statementLoan(), later}));
    expectCombinedInvariants(result);
    ASSERT_GE(result.combined.rows.size(), 2U);
    EXPECT_EQ(result.combined.rows[0].period, 1); // the 商业贷款's alone
    EXPECT_EQ(result.combined.rows[1].date, on(2021, 9, 27));
    EXPECT_EQ(result.combined.rows[1].period, 2); // its 2nd, the fund's 1st
}

// ---------------------------------------------------------------- refusals

TEST(ContractPlanCheckTest, RefusesWithAMessageSayingWhatToCorrect)
{
    const auto withLoans = [](std::vector<LoanTerms> loans) { return planOf(std::move(loans)); };
    // Builds a new valid two-loan plan for each case and applies one edit, so that a message can
    // be traced to that edit and no case affects another.
    const auto edited = [](auto edit) {
        Plan plan = planOf({statementLoan(), fundLoan()});
        edit(plan);
        return plan;
    };
    struct Case
    {
        const char *name;
        Plan plan;
        std::string message;
    };
    const Case cases[] = {
        {"no loan", withLoans({}), "请输入商业贷款本金！"},
        {"three loans", withLoans({fundLoan(), fundLoan(), fundLoan()}),
         "最多只能有商业贷款和公积金贷款两笔贷款！"},
        {"放款日 before the first quote", edited([](Plan &p) {
             // The first due date moves along with the disbursement day to keep the first period
             // at one month. Otherwise its length might be refused before the missing quote. The
             // day chosen is the last one before the first quote, 20 August 2019.
             p.loans[0].loan.disbursed = on(2019, 8, 19);
             p.loans[0].loan.firstDue = on(2019, 9, 19);
         }),
         "商业贷款：放款日（2019年8月19日）早于第一笔LPR报价（2019年8月20日），无法按LPR＋加点定价"
         "，"
         "请改选固定利率，或在“利率表”页添加该日之前的报价！"},
        {"no quotes at all", edited([](Plan &p) { p.quotes.clear(); }),
         "商业贷款：没有LPR报价，无法按LPR＋加点定价，请在“利率表”页添加报价，或改选固定利率！"},
        {"加点 change on a fixed loan",
         edited([](Plan &p) { p.events = {spreadChange(1, on(2022, 2, 1), 500)}; }),
         "公积金贷款：2022年2月1日 的调整加点：该贷款为固定利率，没有加点，请改用“调整利率”，"
         "或将利率方式改为LPR＋加点！"},
        {"rate change on a floating loan",
         edited([](Plan &p) { p.events = {rateChange(0, on(2022, 2, 1), 50000)}; }),
         "商业贷款：2022年2月1日 "
         "的调整利率：该贷款按LPR＋加点计息，利率随LPR重定价，请改用“调整加点”，"
         "或将利率方式改为固定利率！"},
        {"event of a third loan",
         edited([](Plan &p) { p.events = {prepay(2, on(2022, 2, 1), 100)}; }),
         "2022年2月1日 的提前还款：所选贷款不存在，请选择已输入的贷款！"},
        {"event of loan -1", edited([](Plan &p) { p.events = {payOff(-1, on(2022, 2, 1))}; }),
         "2022年2月1日 的结清：所选贷款不存在，请选择已输入的贷款！"},
        {"a loan's field, named by the engine",
         edited([](Plan &p) { p.loans[1].loan.principal = 0; }),
         "公积金贷款：请正确输入贷款本金（0.01～999999999.99元）！"},
        {"a floating loan's periods", edited([](Plan &p) { p.loans[0].loan.periods = 1000; }),
         "商业贷款：请正确输入贷款期数（1～999）！"},
        {"加点 out of range", edited([](Plan &p) { p.loans[0].floating.spread = 1'000'000; }),
         "商业贷款：请正确输入加点（-9999～9999BP）！"},
        {"rate mode not chosen",
         edited([](Plan &p) { p.loans[1].mode = static_cast<RateMode>(7); }),
         "公积金贷款：请选择利率方式（固定利率、LPR＋加点或公积金利率）！"},
        {"加点 change on the 放款日",
         edited([](Plan &p) { p.events = {spreadChange(0, on(2021, 7, 27), 500)}; }),
         "商业贷款：2021年7月27日 的调整加点在放款日（2021年7月27日）当天或之前，"
         "请改为放款日之后的日期！"},
        {"加点 change on the last due date",
         edited([](Plan &p) { p.events = {spreadChange(0, on(2051, 7, 27), 500)}; }),
         "商业贷款：2051年7月27日 的调整加点不在最后一期还款日（2051年7月27日）之前，"
         "请改为该日之前的日期或删除该事项！"},
        {"加点 change out of range",
         edited([](Plan &p) { p.events = {spreadChange(0, on(2022, 2, 1), -1'000'000)}; }),
         "商业贷款：2022年2月1日 的调整加点：请正确输入新的加点（-9999～9999BP）！"},
        {"加点 change of no readable date", edited([](Plan &p) {
             // An impossible date can't be printed, so the message names the event by its place.
             // It is the 2nd because places count through the plan's whole event list, including
             // the other loan's pay-off before it and regardless of the dates.
             p.events = {payOff(1, on(2040, 1, 1)), spreadChange(0, on(2022, 2, 30), 500)};
         }),
         "商业贷款：第2项调整加点：请正确输入日期！"},
        {"prepayment above the balance, named by the engine",
         edited([](Plan &p) { p.events = {prepay(1, on(2022, 2, 1), 50'000'000)}; }),
         "公积金贷款：2022年2月1日 的提前还款金额（500000.00元）超过当日贷款余额（394659.29元），"
         "请改小金额；如要全部还清，请选择“结清”，一次还清余额及利息！"},
        {"prepayment after a 结清", edited([](Plan &p) {
             // The events of one loan are judged in the light of earlier ones: the prepayment is
             // fine in itself, but nothing is owed after 5 May 2023.
             p.events = {payOff(0, on(2023, 5, 5)), prepay(0, on(2023, 6, 1), 100)};
         }),
         "商业贷款：2023年6月1日 的提前还款在贷款还清之后（贷款已于2023年5月5日还清），"
         "请删除该笔提前还款或改早日期！"},
        {"a fixed loan's new rate out of range",
         edited([](Plan &p) { p.events = {rateChange(1, on(2022, 2, 1), 1'000'000)}; }),
         "公积金贷款：2022年2月1日 的利率调整：请正确输入新年利率（0～99.9999%）！"},
        {"the first quote is checked before any event", edited([](Plan &p) {
             // The plan has two faults: a loan priced before the first quote and an event for a
             // loan that doesn't exist. The expected message is about the first, which pins the
             // order of the checks.
             p.loans[1].mode = RateMode::Floating;
             p.loans[1].loan.disbursed = on(2019, 1, 2);
             p.loans[1].loan.firstDue = on(2019, 2, 2);
             p.events = {prepay(5, on(2022, 2, 1), 100)};
         }),
         "公积金贷款：放款日（2019年1月2日）早于第一笔LPR报价（2019年8月20日），无法按LPR＋加点定价"
         "，"
         "请改选固定利率，或在“利率表”页添加该日之前的报价！"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Check(c.plan), c.message);
        // Whatever Check says, the rest answers without harm.
        const Result result = Calculate(c.plan);
        // A refused plan still gets one schedule per loan, possibly an empty one, so code that
        // indexes perLoan by loan number works without asking Check first.
        EXPECT_EQ(result.perLoan.size(), c.plan.loans.size());
        expectCombinedInvariants(result);
        Repricings(c.plan);
    }
    // An event of the 公积金贷款 when only the 商业贷款 was entered.
    EXPECT_EQ(Check(planOf({statementLoan()}, {payOff(1, on(2022, 2, 1))})),
              "2022年2月1日 的结清：所选贷款不存在，请选择已输入的贷款！");
}

// ---------------------------------------------------------------- random plans

// Random figures of one test run, reproducible from its seed.
class Picker
{
public:
    // A fixed seed makes a failing run repeatable. The engine's number sequence is set by the C++
    // standard, but what uniform_int_distribution makes of it is left to the library, so the plans
    // can differ between platforms. That is why the tests demand minimum counts and not exact
    // ones.
    explicit Picker(std::uint64_t seed) : m_random(seed) {}
    // Both ends are included, and low must not be above high, or the behaviour is undefined.
    // Callers whose upper end is computed guard it, as randomEvent does for the amount.
    std::int64_t operator()(std::int64_t low, std::int64_t high)
    {
        return std::uniform_int_distribution<std::int64_t>(low, high)(m_random);
    }
    std::int64_t anyOf(std::initializer_list<std::int64_t> values)
    {
        // Needs at least one value: with an empty list the index range would be 0 to -1.
        return values.begin()[(*this)(0, static_cast<std::int64_t>(values.size()) - 1)];
    }

private:
    // Each draw moves the state on, so a draw added or removed anywhere changes every plan that
    // follows it in the run. A reported plan number holds only as long as the generators stay as
    // they are.
    std::mt19937_64 m_random;
};

// Takes the plan built so far because a second loan may copy the dates of the first. Both a fixed
// rate and the floating terms are filled in whichever mode is drawn, since a caller may still
// change the mode.
LoanTerms randomLoan(Picker &pick, const Plan &plan)
{
    LoanTerms terms;
    Contract::Loan &loan = terms.loan;
    // One loan in four is small, from 0.01 to 10 000 yuan, where rounding to the cent weighs most;
    // the rest reach up to 20 million yuan.
    loan.principal = pick(0, 3) == 0 ? pick(1, 1'000'000) : pick(1'000'000, 2'000'000'000);
    loan.rate = static_cast<RateUnits>(pick(0, 80'000));
    loan.periods = static_cast<int>(pick(0, 3) == 0 ? pick(1, 36) : pick(36, 400));
    // Two loans often share their dates: then their rows fall together.
    if (!plan.loans.empty() && pick(0, 1) == 0) {
        loan.disbursed = plan.loans[0].loan.disbursed;
        loan.firstDue = plan.loans[0].loan.firstDue;
    } else {
        // Starts at the day of the first shipped quote, so that a floating loan isn't refused for
        // want of one.
        loan.disbursed = addDays(on(2019, 8, 20), static_cast<int>(pick(0, 365 * 6)));
        // Draws again until the first period counts 1 to 60 days by the 30E/360 rule, which
        // differs from the calendar. From the 30th to the 31st is one calendar day but counts 0,
        // and 62 days from 1 January to 4 March of a common year count 63.
        do
            loan.firstDue = addDays(loan.disbursed, static_cast<int>(pick(1, 62)));
        while (Contract::dayCount30E360(loan.disbursed, loan.firstDue) < 1 ||
               Contract::dayCount30E360(loan.disbursed, loan.firstDue) > 60);
    }
    loan.method =
        pick(0, 2) == 2 ? Contract::Method::EqualPrincipal : Contract::Method::EqualInstalment;
    terms.mode = pick(0, 1) ? RateMode::Floating : RateMode::Fixed;
    terms.floating.spread = static_cast<RateUnits>(pick(-3000, 15000));
    terms.floating.repricing =
        pick(0, 1) ? Contract::Repricing::EveryJanuaryFirst : Contract::Repricing::EveryAnniversary;
    return terms;
}

// An event of the kinds the loan takes, within its term, a third on a due date.
Event randomEvent(Picker &pick, const Plan &plan)
{
    Event event;
    // The plan must already have a loan, or the range drawn from would be 0 to -1.
    event.loan = static_cast<int>(pick(0, static_cast<std::int64_t>(plan.loans.size()) - 1));
    const LoanTerms &terms = plan.loans[static_cast<std::size_t>(event.loan)];
    // Calendar days from disbursement to the last due date. Since draws start at 1 and end at this
    // span, an event can fall on the last due date but not on the disbursement day or after the
    // term.
    const int span = static_cast<int>((std::chrono::sys_days{Contract::lastDueDate(terms.loan)} -
                                       std::chrono::sys_days{terms.loan.disbursed})
                                          .count());
    event.date = pick(0, 2) == 0
                     ? Contract::dueDate(terms.loan, static_cast<int>(pick(1, terms.loan.periods)))
                     : addDays(terms.loan.disbursed, static_cast<int>(pick(1, span)));
    // Of six equally likely values one gives a rate event suited to the loan's mode, one a
    // pay-off, and the other four a prepayment. Pay-offs are kept rare because they end the loan
    // and later events on it get the plan refused.
    const std::int64_t kind = pick(0, 5);
    event.kind = kind == 0   ? (terms.mode == RateMode::Floating ? EventKind::SpreadChange
                                                                 : EventKind::RateChange)
                 : kind == 1 ? EventKind::PayOff
                             : EventKind::Prepayment;
    event.rate = static_cast<RateUnits>(event.kind == EventKind::SpreadChange ? pick(-5000, 15000)
                                                                              : pick(0, 80'000));
    // At most an eighth of the principal, so that several prepayments fit into one loan. For a
    // principal below 8 cents the division gives 0, and the lower bound of 1 keeps the range
    // valid.
    event.amount = pick(1, std::max<Cents>(1, terms.loan.principal / 8));
    event.fromNextInstalment = pick(0, 3) == 0;
    event.adjust = pick(0, 1) ? Contract::Adjust::ShortenTerm : Contract::Adjust::LowerInstalment;
    event.recompute =
        pick(0, 1) ? Contract::Recompute::FromPeriodStart : Contract::Recompute::WithPeriodInterest;
    return event;
}

Plan randomPlan(Picker &pick)
{
    Plan plan;
    plan.quotes = Contract::shippedLpr();
    for (std::int64_t n = pick(1, 2); n > 0; --n)
        plan.loans.push_back(randomLoan(pick, plan));
    for (std::int64_t n = pick(0, 10); n > 0; --n)
        plan.events.push_back(randomEvent(pick, plan));
    // Comes after the loans and events because the repricing days depend on the loans. About a
    // third of the listed days get a choice, and as its recompute option isn't the default one,
    // the choice has something to change.
    for (const Repricing &r : Repricings(plan)) {
        if (pick(0, 2) == 0)
            plan.repricingChoices.push_back({r.loan, r.change.effective, pick(0, 1) == 0,
                                             Contract::Recompute::WithPeriodInterest});
    }
    return plan;
}

TEST(ContractPlanCombinedTest, InvariantsHoldOverRandomPlans)
{
    Picker pick(20210727);
    int accepted = 0, twoLoans = 0;
    for (int n = 0; n < 400; ++n) {
        const Plan plan = randomPlan(pick);
        SCOPED_TRACE("plan " + std::to_string(n));
        const Result result = Calculate(plan);
        // Refused or not, the whole is its loans' postings side by side.
        expectCombinedInvariants(result);
        // An engaged optional is a refusal. Such plans are checked for the invariants above but
        // not for the stricter rules below, which hold for a loan that runs to its end.
        if (Check(plan))
            continue;
        ++accepted;
        twoLoans += plan.loans.size() == 2 ? 1 : 0;
        for (const Contract::Schedule &loan : result.perLoan) {
            ASSERT_FALSE(loan.rows.empty());
            EXPECT_EQ(loan.rows.back().balance, 0);
        }
        Cents principal = 0;
        for (const LoanTerms &terms : plan.loans)
            principal += terms.loan.principal;
        EXPECT_EQ(result.combined.totalPrincipal, principal);
        // Stops at the first plan that fails; the trace then names it, and the output isn't
        // flooded by hundreds of plans failing for the same cause.
        if (HasFailure())
            return;
    }
    // Guards the test itself: if a change to the generators or to Check led to most plans being
    // refused, the loop would still pass while proving little.
    EXPECT_GT(accepted, 150);
    EXPECT_GT(twoLoans, 50);
}

// The same over plans with 公积金 loans, 1-year tenors, 定期提前还款 and 违约金.
TEST(ContractPlanCombinedTest, InvariantsHoldWithFundLoansRecurringAndPenalties)
{
    Picker pick(20250110);
    int accepted = 0, penalised = 0, recurring = 0, fund = 0;
    for (int n = 0; n < 300; ++n) {
        Plan plan = randomPlan(pick);
        for (LoanTerms &terms : plan.loans) {
            // About a third of the loans are moved to the fund rate after randomPlan has drawn
            // events and choices for their former mode. Choices left over for days that are no
            // repricing of the new mode simply match nothing.
            if (pick(0, 2) == 0) {
                terms.mode = RateMode::Fund;
                terms.fund.secondHome = pick(0, 1) == 1;
            }
            terms.floating.tenor =
                pick(0, 1) ? Contract::LprTenor::OneYear : Contract::LprTenor::FiveYear;
            // The second figure is a percentage, up to 5 %, and the third a number of months of
            // interest, 1 to 24. They are filled whatever the kind. Values in a braced list are
            // evaluated from left to right, so the order of the draws is fixed.
            terms.penalty = {static_cast<Contract::Penalty::Kind>(pick(0, 2)),
                             static_cast<RateUnits>(pick(0, 50'000)), static_cast<int>(pick(1, 24)),
                             static_cast<int>(pick(0, 1) ? 0 : pick(1, 120)),
                             pick(0, 1) ? 0 : pick(0, 100'000)};
        }
        // A 公积金 loan takes no rate of the clerk's.
        std::erase_if(plan.events, [&plan](const Event &e) {
            return plan.loans[static_cast<std::size_t>(e.loan)].mode == RateMode::Fund &&
                   (e.kind == EventKind::RateChange || e.kind == EventKind::SpreadChange);
        });
        for (std::int64_t k = pick(0, 2); k > 0; --k) {
            // Borrows the loan, date and options of an ordinary event and overwrites its kind.
            // This comes after the clean-up above, and a rate event can't slip in because the
            // drawn kind is replaced.
            Event event = randomEvent(pick, plan);
            event.kind = EventKind::Recurring;
            event.everyMonths = static_cast<int>(pick(1, 24));
            event.count = static_cast<int>(pick(1, 30));
            const Cents principal = plan.loans[static_cast<std::size_t>(event.loan)].loan.principal;
            // A quarter of the series may take up to the whole principal each time, so that some
            // end in an early pay-off with repeats left over; the others stay within a twentieth.
            event.amount =
                pick(1, std::max<Cents>(1, pick(0, 3) == 0 ? principal : principal / 20));
            plan.events.push_back(event);
        }
        SCOPED_TRACE("plan " + std::to_string(n));
        const Result result = Calculate(plan);
        expectCombinedInvariants(result);
        if (Check(plan))
            continue;
        ++accepted;
        Cents principal = 0;
        for (std::size_t loan = 0; loan < plan.loans.size(); ++loan) {
            const Contract::Schedule &s = result.perLoan[loan];
            ASSERT_FALSE(s.rows.empty());
            EXPECT_EQ(s.rows.back().balance, 0);
            EXPECT_EQ(s.totalPrincipal, plan.loans[loan].loan.principal);
            principal += plan.loans[loan].loan.principal;
            fund += plan.loans[loan].mode == RateMode::Fund ? 1 : 0;
            // Where no 违约金 is charged, none is posted.
            if (plan.loans[loan].penalty.kind == Contract::Penalty::Kind::None) {
                EXPECT_EQ(s.totalPenalty, 0);
            }
        }
        EXPECT_EQ(result.combined.totalPrincipal, principal);
        penalised += result.combined.totalPenalty > 0 ? 1 : 0;
        recurring += std::any_of(plan.events.begin(), plan.events.end(),
                                 [](const Event &e) { return e.kind == EventKind::Recurring; });
        if (HasFailure())
            return;
    }
    EXPECT_GT(accepted, 100);
    EXPECT_GT(penalised, 20);
    EXPECT_GT(recurring, 30);
    EXPECT_GT(fund, 30);
}

// Declared as 64-bit values, the int limits included, because the list passed to Picker::anyOf
// must have one element type. They are cast down to the type of the field where they are used.
constexpr std::int64_t Big = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t Least = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t IntMax = std::numeric_limits<int>::max();
constexpr std::int64_t IntMin = std::numeric_limits<int>::min();

// Mixes impossible parts such as month 0 or 13 and day 0 or 32 with real ones, and pairs real ones
// badly, as in 31 February. The years reach the limits of std::chrono::year, where careless date
// arithmetic would run over.
Date anyDate(Picker &pick)
{
    return Date{std::chrono::year{static_cast<int>(pick.anyOf({-32767, 1, 2021, 2051, 32767}))},
                std::chrono::month{static_cast<unsigned>(pick.anyOf({0, 1, 2, 7, 12, 13}))},
                std::chrono::day{static_cast<unsigned>(pick.anyOf({0, 1, 27, 29, 31, 32}))}};
}

// Every field anything its type holds, enums past their values included.
Plan garbagePlan(Picker &pick)
{
    Plan plan = planOf({statementLoan(), fundLoan()});
    // Leaves 0 to 3 loans: shrinking drops them from the end, growing adds copies of the fund
    // loan. None and three are both outside what the planner accepts.
    plan.loans.resize(static_cast<std::size_t>(pick(0, 3)), fundLoan());
    for (LoanTerms &terms : plan.loans) {
        Contract::Loan &loan = terms.loan;
        // Each of these fields is spoilt half the time and the dates a third of the time. If all
        // were bad in each loan, the first check would stop the plan and the later code would
        // hardly be reached.
        if (pick(0, 1))
            loan.principal = pick.anyOf({Least, -1, 0, 1, 99'999'999'999, Big});
        if (pick(0, 1))
            loan.rate = static_cast<RateUnits>(pick.anyOf({IntMin, -1, 0, 999'999, IntMax}));
        if (pick(0, 1))
            loan.periods = static_cast<int>(pick.anyOf({IntMin, 0, 1, 999, 1000, IntMax}));
        if (pick(0, 2) == 0)
            loan.disbursed = anyDate(pick);
        if (pick(0, 2) == 0)
            loan.firstDue = anyDate(pick);
        terms.mode = static_cast<RateMode>(pick(0, 3));
        terms.floating.spread = static_cast<RateUnits>(pick.anyOf({IntMin, -999'900, 0, IntMax}));
        terms.floating.repricing = static_cast<Contract::Repricing>(pick(0, 2));
        terms.floating.tenor = static_cast<Contract::LprTenor>(pick(0, 2));
        terms.fund.secondHome = pick(0, 1) == 1;
        terms.penalty = {static_cast<Contract::Penalty::Kind>(pick(0, 3)),
                         static_cast<RateUnits>(pick.anyOf({IntMin, -1, 0, 1'000'000, IntMax})),
                         static_cast<int>(pick.anyOf({IntMin, 0, 1, 24, IntMax})),
                         static_cast<int>(pick.anyOf({IntMin, 0, 12, 999, IntMax})),
                         pick.anyOf({Least, -1, 0, 100, Big})};
    }
    for (std::int64_t k = pick(0, 12); k > 0; --k) {
        Event event;
        event.kind = static_cast<EventKind>(pick(0, 5));
        event.loan = static_cast<int>(pick.anyOf({IntMin, -1, 0, 1, 2, IntMax}));
        // Half of the dates are a plain valid day, so that bad amounts, rates and counts are met
        // by code that has already accepted the date.
        event.date = pick(0, 1) ? anyDate(pick) : on(2022, 2, 1);
        event.amount = pick.anyOf({Least, -1, 0, 1, 10'000'000, Big});
        event.rate = static_cast<RateUnits>(pick.anyOf({IntMin, -1, 0, 52800, IntMax}));
        event.recompute = static_cast<Contract::Recompute>(pick(0, 2));
        event.adjust = static_cast<Contract::Adjust>(pick(0, 2));
        event.everyMonths = static_cast<int>(pick.anyOf({IntMin, 0, 1, 12, 120, IntMax}));
        event.count = static_cast<int>(pick.anyOf({IntMin, 0, 1, 999, IntMax}));
        plan.events.push_back(event);
    }
    plan.repricingChoices = {{static_cast<int>(pick.anyOf({-1, 0, 1})), anyDate(pick), true,
                              static_cast<Contract::Recompute>(pick(0, 2))}};
    if (pick(0, 3) == 0)
        plan.quotes = {{anyDate(pick), static_cast<RateUnits>(pick.anyOf({IntMin, 0, IntMax}))}};
    if (pick(0, 3) == 0) {
        const auto rate = [&pick] {
            return static_cast<RateUnits>(pick.anyOf({IntMin, 0, 31000, IntMax}));
        };
        plan.fundRates = {{anyDate(pick), rate(), rate(), rate(), rate()}};
    }
    return plan;
}

// Whatever the window hands over, every entry point answers: no crash, no
// overflow, no hang (the sanitizer build runs this too).
TEST(ContractPlanCombinedTest, GarbageNeitherCrashesNorHangs)
{
    Picker pick(499285);
    for (int n = 0; n < 300; ++n) {
        const Plan plan = garbagePlan(pick);
        SCOPED_TRACE("plan " + std::to_string(n));
        const std::optional<std::string> problem = Check(plan);
        if (problem) {
            // A refusal must tell the clerk something, even for a plan no window could produce.
            EXPECT_FALSE(problem->empty());
        }
        const Result result = Calculate(plan);
        expectCombinedInvariants(result);
        // The results of this and the next two calls are dropped on purpose. What matters is that
        // they return, even for the schedules of a refused plan.
        MakeContractTable({}, {}, result.combined, ".");
        ContractYearTotals(result.combined);
        Repricings(plan);
        if (HasFailure())
            return;
    }

    // Many events of one loan: nothing here may take quadratic time.
    Plan many = planOf({statementLoan()});
    // The days run over 9000 values, so each is used two or three times and repeats must be
    // accepted. As 9000 is a multiple of both 300 and 2, entries on the same day agree in spread
    // and option. The last day falls in 2046, inside the term that ends in July 2051.
    for (int k = 0; k < 20'000; ++k) {
        const Date day = addDays(on(2021, 8, 1), k % 9000);
        many.events.push_back(spreadChange(0, day, k % 300 * 10));
        many.repricingChoices.push_back({0, day, k % 2 == 0, Contract::Recompute::FromPeriodStart});
    }
    EXPECT_EQ(Check(many), std::nullopt);
    EXPECT_EQ(Calculate(many).combined.rows.back().balance, 0);
}

// ---------------------------------------------------------------- the chart's years

TEST(ContractPlanYearsTest, ContractYearTotalsAddUpToTheSchedule)
{
    for (const Plan &plan : {sameDayPlan(), interleavedPlan(), planOf({statementLoan()})}) {
        const Contract::Schedule s = Calculate(plan).combined;
        const std::vector<YearTotals> years = ContractYearTotals(s);
        ASSERT_FALSE(years.empty());
        EXPECT_EQ(years.front().year, static_cast<int>(s.rows.front().date.year()));
        EXPECT_EQ(years.back().year, static_cast<int>(s.rows.back().date.year()));
        // The yearly totals are floating-point yuan. Rounding them back to whole cents removes the
        // representation error, so the sums can be compared exactly with the schedule.
        const auto cents = [](Extended yuan) { return std::llround(yuan * 100); };
        Cents principal = 0, prepaid = 0, interest = 0;
        for (std::size_t k = 0; k < years.size(); ++k) {
            if (k > 0) {
                // The years must follow one another without a gap.
                EXPECT_EQ(years[k].year, years[k - 1].year + 1);
            }
            principal += cents(years[k].principal);
            prepaid += cents(years[k].prepaid);
            interest += cents(years[k].interest);
            // What is owed after the year's last posting.
            Cents owed = -1;
            // The last row of the year wins. Starting from -1, which no balance equals, makes a
            // listed year without postings fail instead of passing with a leftover value.
            for (const Posting &row : s.rows) {
                if (static_cast<int>(row.date.year()) == years[k].year)
                    owed = row.balance;
            }
            EXPECT_EQ(cents(years[k].remaining), owed) << years[k].year;
        }
        Cents prepaidRows = 0;
        for (const Posting &row : s.rows)
            prepaidRows += row.kind == Kind::Instalment ? 0 : row.principal;
        // A pay-off counts as prepaid like a prepayment, so instalment principal and prepaid
        // principal are separate parts that together make up what was borrowed.
        EXPECT_EQ(principal + prepaid, s.totalPrincipal);
        EXPECT_EQ(prepaid, prepaidRows);
        EXPECT_EQ(interest, s.totalInterest);
        EXPECT_EQ(years.back().remaining, 0);
    }
    // 2022's prepayments of the same-day plan, 150 000 and 10 000, and the
    // 2024 结清 of the fund's whole balance, count as prepaid.
    const std::vector<YearTotals> years = ContractYearTotals(Calculate(sameDayPlan()).combined);
    // Dereferences the search result without a test, so it may be called only for a year in which
    // the schedule has postings.
    const auto year = [&years](int y) {
        return *std::find_if(years.begin(), years.end(),
                             [y](const YearTotals &t) { return t.year == y; });
    };
    EXPECT_EQ(year(2022).prepaid, 160'000);
    // The 20 000 yuan prepaid by the commercial loan in June 2024 alone would give exactly this
    // figure; being above it shows that the fund's pay-off is included.
    EXPECT_GT(year(2024).prepaid, 20'000);
}

// ---------------------------------------------------------------- quotes

TEST(ContractPlanQuotesTest, AddQuoteKeepsDateOrderAndRefusesADuplicateDay)
{
    std::vector<Contract::LprQuote> quotes = {{on(2022, 1, 20), 46000}, {on(2022, 8, 22), 43000}};
    // The three additions go to the middle, the front and the end of the list, the places where an
    // ordered insert can go wrong. Pricing looks for the quote in force on a day, so the order has
    // to be kept.
    EXPECT_EQ(AddQuote(quotes, {on(2022, 5, 20), 44500}), std::nullopt);
    EXPECT_EQ(AddQuote(quotes, {on(2021, 12, 20), 46500}), std::nullopt);
    EXPECT_EQ(AddQuote(quotes, {on(2026, 1, 20), 34000}), std::nullopt);
    std::vector<Date> days;
    for (const Contract::LprQuote &q : quotes)
        days.push_back(q.published);
    EXPECT_EQ(days, (std::vector<Date>{on(2021, 12, 20), on(2022, 1, 20), on(2022, 5, 20),
                                       on(2022, 8, 22), on(2026, 1, 20)}));
    EXPECT_EQ(quotes[2].fiveYear, 44500);

    const std::vector<Contract::LprQuote> before = quotes;
    struct Case
    {
        Contract::LprQuote quote;
        const char *message;
    };
    // The first case has a different value from the one stored for that day: a second quote is
    // refused and doesn't replace the first. 1'000'000 would be 100 %, one unit past the largest
    // rate allowed.
    const Case refused[] = {
        {{on(2022, 5, 20), 44000}, "2022年5月20日 已有LPR报价，请换一个日期！"},
        {{on(2022, 2, 30), 44000}, "请正确输入LPR报价的日期！"},
        {{on(2023, 2, 20), -1}, "请正确输入LPR报价（0～99.9999%）！"},
        {{on(2023, 2, 20), 1'000'000}, "请正确输入LPR报价（0～99.9999%）！"},
    };
    for (const Case &c : refused) {
        EXPECT_EQ(AddQuote(quotes, c.quote), c.message);
        EXPECT_EQ(quotes.size(), before.size());
    }
    // A quote the clerk adds prices a loan from its day on.
    Plan plan = planOf({statementLoan()});
    // Dated a week before the disbursement of 27 July 2021, so it becomes the quote in force on
    // that day and the first rate is 4.50 + 0.98 = 5.48 %.
    ASSERT_EQ(AddQuote(plan.quotes, {on(2021, 7, 20), 45000}), std::nullopt);
    EXPECT_EQ(Calculate(plan).combined.rows.front().rate, 45000 + 9800);
}

// ---------------------------------------------------------------- texts and readers

TEST(ContractPlanTextTest, FiguresAsTheWindowWritesThem)
{
    struct RateCase
    {
        RateUnits rate;
        const char *text;
    };
    // A rate is written with at least two decimals and up to four, and zeros beyond the second are
    // dropped: 56310 gives 5.631 and 50000 gives 5.00.
    const RateCase rates[] = {{56300, "5.63%"},     {56310, "5.631%"}, {56315, "5.6315%"},
                              {50000, "5.00%"},     {0, "0.00%"},      {5, "0.0005%"},
                              {999999, "99.9999%"}, {-3000, "-0.30%"}};
    for (const RateCase &c : rates) {
        EXPECT_EQ(RateText(c.rate), c.text) << c.rate;
        // The figure a box beside its "%" shows, read back as the same rate.
        const std::string figure = RateFigureText(c.rate);
        EXPECT_EQ(figure + "%", c.text) << c.rate;
        // Negative rates can be written but not read back, as ReadPercent refuses a sign.
        if (c.rate >= 0) {
            EXPECT_EQ(ReadPercent(figure, "."), c.rate) << figure;
        }
    }
    // With 100 units to the basis point, 1250 is 12.5 and 1205 is 12.05, where the zero after the
    // separator must not get lost. For -5 the whole part is 0 and the minus still has to appear.
    const RateCase spreads[] = {{9800, "98BP"},     {1250, "12.5BP"}, {1205, "12.05BP"},
                                {-3000, "-30BP"},   {0, "0BP"},       {-5, "-0.05BP"},
                                {999900, "9999BP"}, {10, "0.1BP"}};
    for (const RateCase &c : spreads)
        EXPECT_EQ(BasisPointsText(c.rate), c.text) << c.rate;
    // What it writes reads back as the same 加点, over the whole range.
    std::mt19937 random(28);
    std::uniform_int_distribution<RateUnits> anySpread(-999900, 999900);
    for (int k = 0; k < 2000; ++k) {
        const RateUnits spread = anySpread(random);
        std::string text = BasisPointsText(spread);
        ASSERT_TRUE(text.ends_with("BP")) << text;
        // Cuts off the two letters of the unit, which the reader doesn't take. The ASSERT before
        // it makes sure they are there.
        text.resize(text.size() - 2);
        EXPECT_EQ(ReadBasisPoints(text, "."), spread) << text;
    }

    EXPECT_EQ(KindText(Kind::Instalment), "月供");
    EXPECT_EQ(KindText(Kind::Prepayment), "提前还款");
    EXPECT_EQ(KindText(Kind::PayOff), "结清");
    Posting split;
    EXPECT_EQ(SegmentsText(split), "");
    // A segment of no days is still written out rather than skipped.
    split.segments = {{4, 56300, 1}, {0, 52800, 1}};
    EXPECT_EQ(SegmentsText(split), "4天×5.63%＋0天×5.28%");
}

// The separator is a string and not a char because a locale may use one of several bytes, as the
// last case for cents does. An empty value means the reader must refuse the text.
struct ReadCase
{
    const char *name;
    std::string text;
    const char *separator;
    std::optional<std::int64_t> value;
};

TEST(ContractPlanReadTest, CentsAreReadExactly)
{
    // The largest amount, 92233720368547758.07, is exactly the highest 64-bit count of cents; one
    // cent more must be refused and not wrap to a negative. A third decimal is refused even when
    // it is 0, so nothing typed is ever rounded away.
    const ReadCase cases[] = {
        {"whole yuan", "300000", ".", 30'000'000},
        {"one decimal", "1234.5", ".", 123'450},
        {"two decimals, blanks around", " \t0.01 ", ".", 1},
        {"the locale's comma", "1234,56", ",", 123'456},
        {"a leading separator", ".5", ".", 50},
        {"a trailing separator", "5.", ".", 500},
        {"leading zeros", "000012.30", ".", 1'230},
        {"the largest", "92233720368547758.07", ".", std::numeric_limits<Cents>::max()},
        {"one cent past the largest", "92233720368547758.08", ".", std::nullopt},
        {"a digit past the largest", "922337203685477580", ".", std::nullopt},
        {"three decimals", "1.234", ".", std::nullopt},
        {"three decimals all zeros", "1.000", ".", std::nullopt},
        {"a sign", "-1", ".", std::nullopt},
        {"a plus", "+1", ".", std::nullopt},
        {"empty", "", ".", std::nullopt},
        {"blanks", "   ", ".", std::nullopt},
        {"a lone separator", ".", ".", std::nullopt},
        {"two separators", "1.2.3", ".", std::nullopt},
        {"the other separator", "1,5", ".", std::nullopt},
        {"a dot where the locale has a comma", "1.5", ",", std::nullopt},
        {"an exponent", "1e3", ".", std::nullopt},
        {"a blank inside", "1 000", ".", std::nullopt},
        {"full-width digits", "１２", ".", std::nullopt},
        {"hex", "0x10", ".", std::nullopt},
        {"a multi-byte separator", "5٫63", "٫", 563},
    };
    for (const ReadCase &c : cases)
        EXPECT_EQ(ReadCents(c.text, c.separator), c.value) << c.name;
}

TEST(ContractPlanReadTest, RatesAndBasisPointsAreReadInUnits)
{
    const ReadCase percent[] = {
        {"two decimals", "5.63", ".", 56300},
        {"four decimals", "4.2625", ".", 42625},
        {"the largest", "99.9999", ".", 999999},
        {"zero", "0", ".", 0},
        {"a comma", "3,1", ",", 31000},
        {"100 %", "100", ".", std::nullopt},
        {"five decimals", "5.63001", ".", std::nullopt},
        {"a sign", "-1", ".", std::nullopt},
        {"a plus", "+5", ".", std::nullopt},
        {"a percent sign", "5.63%", ".", std::nullopt},
    };
    for (const ReadCase &c : percent)
        EXPECT_EQ(ReadPercent(c.text, c.separator), c.value) << c.name;

    // Unlike the other two readers this one takes a sign, as a spread may be negative. The limits
    // are 9999 BP either way, including a figure such as -9999.00, and a sign must stand directly
    // before the digits.
    const ReadCase basisPoints[] = {
        {"whole", "98", ".", 9800},
        {"negative", "-30", ".", -3000},
        {"a half", "12.5", ".", 1250},
        {"a plus and two decimals", " +12.25 ", ".", 1225},
        {"the largest", "9999", ".", 999900},
        {"the least", "-9999.00", ".", -999900},
        {"minus zero", "-0", ".", 0},
        {"past the largest", "9999.01", ".", std::nullopt},
        {"past the least", "-10000", ".", std::nullopt},
        {"three decimals", "1.234", ".", std::nullopt},
        {"two signs", "--3", ".", std::nullopt},
        {"a lone sign", "-", ".", std::nullopt},
        {"a blank after the sign", "- 3", ".", std::nullopt},
        {"a sign after the digits", "3-", ".", std::nullopt},
    };
    for (const ReadCase &c : basisPoints)
        EXPECT_EQ(ReadBasisPoints(c.text, c.separator), c.value) << c.name;
}

TEST(ContractPlanReadTest, HugeInputsAnswerAtOnce)
{
    // Twenty million characters are cheap for a reader that passes over the text a fixed number of
    // times, but would take far too long if each character cost another pass. Long runs of zeros,
    // digits, blanks and separators are tried, as each might be handled by a loop of its own.
    constexpr std::size_t size = 20'000'000;
    const std::string zeros(size, '0');
    const std::string nines(size, '9');
    // Leading zeros of any length say nothing.
    EXPECT_EQ(ReadCents(zeros + "1.5", "."), 150);
    EXPECT_EQ(ReadPercent(zeros + "5.63", "."), 56300);
    EXPECT_EQ(ReadBasisPoints("-" + zeros + "98", "."), -9800);
    EXPECT_EQ(ReadCents(nines, "."), std::nullopt);
    EXPECT_EQ(ReadPercent(nines, "."), std::nullopt);
    EXPECT_EQ(ReadBasisPoints("-" + nines, "."), std::nullopt);
    // Zeros count for nothing before the number but not after the separator, where they are
    // decimals beyond the two allowed.
    EXPECT_EQ(ReadCents("1." + zeros, "."), std::nullopt);
    EXPECT_EQ(ReadCents(std::string(size, ' ') + "7" + std::string(size, ' '), "."), 700);
    EXPECT_EQ(ReadCents(std::string(size, '.'), "."), std::nullopt);
}

// ---------------------------------------------------------------- 公积金, tenors, 定期提前还款,
// 违约金

// 500 000 on the 公积金 rate, 首套, 360 months from 2024-03-15.
LoanTerms fundRateLoan(bool secondHome = false)
{
    LoanTerms terms;
    // The rate stays 0, as the fund table sets it from the disbursement day and the first-home or
    // second-home column.
    terms.loan = {50'000'000, 0, 360, on(2024, 3, 15), on(2024, 4, 15), {}, {}};
    terms.mode = RateMode::Fund;
    terms.fund.secondHome = secondHome;
    return terms;
}

// The date is that of the first prepayment; count repeats follow at intervals of everyMonths, with
// the amount paid each time. The default here shortens the term, the opposite of prepay.
Event recurring(int loan, Date first, int everyMonths, int count, Cents amount,
                Contract::Adjust adjust = Contract::Adjust::ShortenTerm)
{
    Event event;
    event.kind = EventKind::Recurring;
    event.loan = loan;
    event.date = first;
    event.everyMonths = everyMonths;
    event.count = count;
    event.amount = amount;
    event.adjust = adjust;
    event.recompute = Contract::Recompute::WithPeriodInterest;
    return event;
}

TEST(ContractPlanFundTest, FundLoanIsPricedAndRepricedFromItsTable)
{
    Plan plan = planOf({statementLoan(), fundRateLoan()});
    ASSERT_EQ(Check(plan), std::nullopt);
    const Result result = Calculate(plan);
    const Contract::Schedule &fund = result.perLoan[1];
    EXPECT_EQ(instalmentOf(fund, 1).payment, 213509);
    // April 2024 is instalment 1, so numbers 10 and 22 are January 2025 and January 2026, the
    // first ones whose periods contain a repricing on 1 January.
    EXPECT_EQ(instalmentOf(fund, 10).payment, 206917);
    EXPECT_EQ(instalmentOf(fund, 22).payment, 200652);
    // Its repricings are listed, marked as the 公积金's, beside the LPR's.
    std::vector<std::tuple<int, Date, RateUnits, bool>> fundRepricings;
    for (const Repricing &r : Repricings(plan)) {
        if (r.loan == 1)
            fundRepricings.emplace_back(r.loan, r.change.effective, r.change.rate, r.fund);
        else
            EXPECT_FALSE(r.fund);
    }
    EXPECT_EQ(fundRepricings,
              (std::vector<std::tuple<int, Date, RateUnits, bool>>{
                  {1, on(2025, 1, 1), 28500, true}, {1, on(2026, 1, 1), 26000, true}}));
    expectCombinedInvariants(result);

    // The clerk's options for a 公积金 repricing reach the engine.
    plan.repricingChoices = {{1, on(2025, 1, 1), true, Contract::Recompute::FromPeriodStart}};
    const Contract::Schedule chosen = Calculate(plan).perLoan[1];
    // With the change put off to the next instalment, January 2025 still costs the same as
    // December and the new figure appears in February.
    EXPECT_EQ(instalmentOf(chosen, 10).payment, instalmentOf(chosen, 9).payment);
    EXPECT_NE(instalmentOf(chosen, 11).payment, instalmentOf(chosen, 10).payment);

    // A second home pays the second column.
    plan.loans[1] = fundRateLoan(true);
    EXPECT_EQ(Calculate(plan).perLoan[1].rows.front().rate, 35750);
}

TEST(ContractPlanFundTest, OneYearTenorCarriedToTheEngine)
{
    LoanTerms terms = statementLoan();
    terms.loan = {30'000'000, 0, 60, on(2023, 3, 10), on(2023, 4, 10), {}, {}};
    // The one-year tenor is the fourth value, after the empty list of spread changes. The payment
    // checked below shows that it arrived, since the five-year quote would price the loan
    // differently.
    terms.floating = {
        5000, Contract::Repricing::EveryJanuaryFirst, {}, Contract::LprTenor::OneYear};
    const Plan plan = planOf({terms});
    ASSERT_EQ(Check(plan), std::nullopt);
    EXPECT_EQ(instalmentOf(Calculate(plan).combined, 1).payment, 554529);
    EXPECT_EQ(Repricings(plan).size(), 3U);
}

TEST(ContractPlanFundTest, RecurringAndPenaltyReachTheEngineAndTheTable)
{
    LoanTerms million;
    million.loan = {100'000'000, 35000, 360, on(2025, 1, 10), on(2025, 2, 10), {}, {}};
    million.penalty = {Contract::Penalty::Kind::PercentOfAmount, 10000, 0, 0, 0};
    Plan plan = planOf({million}, {recurring(0, on(2026, 1, 10), 12, 10, 10'000'000)});
    ASSERT_EQ(Check(plan), std::nullopt);
    const Result result = Calculate(plan);
    const Contract::Schedule &s = result.combined;
    EXPECT_EQ(s.totalInterest, 15'002'320);
    // Ten prepayments of 100 000 are planned, but shortening the term lets the loan end sooner.
    // Seven are paid in full at 1 % each, 1000.00, and the eighth finds about 18 940 yuan owed,
    // which costs 189.40 and becomes a pay-off. The two left over do nothing.
    EXPECT_EQ(s.totalPenalty, 7 * 100'000 + 18'940);
    EXPECT_EQ(s.rows.back().kind, Kind::PayOff);
    expectCombinedInvariants(result);

    const ScheduleTable table = MakeContractTable({}, {}, s, ".");
    EXPECT_EQ(table.header,
              (std::vector<std::string>{"期数", "日期", "类型", "还款额", "本金", "利息", "违约金",
                                        "剩余本金", "利率", "计息"}));
    ASSERT_EQ(table.totals.size(), table.header.size());
    EXPECT_EQ(table.totals[6].text, "7189.40");
    for (std::size_t r = 0; r < s.rows.size(); ++r) {
        ASSERT_EQ(table.rows[r].size(), table.header.size());
        // The penalty column is put in at position 6 and moves the balance to 7. A row without a
        // penalty shows a blank and not 0.00.
        EXPECT_EQ(table.rows[r][6].text,
                  s.rows[r].penalty ? CentsText(s.rows[r].penalty, ".") : "");
        EXPECT_EQ(table.rows[r][7].text, CentsText(s.rows[r].balance, "."));
    }
    // Without 违约金 the table has no such column.
    plan.loans[0].penalty = {};
    // The column depends on the schedule having a penalty, so code that reads the table can't rely
    // on fixed positions after the interest column.
    EXPECT_EQ(MakeContractTable({}, {}, Calculate(plan).combined, ".").header.size(), 9U);
}

TEST(ContractPlanFundTest, TwoLoansPenaltiesAddUp)
{
    LoanTerms fund = fundRateLoan();
    fund.penalty = {Contract::Penalty::Kind::MonthsOfInterest, 0, 1, 0, 0};
    LoanTerms commercial = statementLoan();
    commercial.loan.disbursed = on(2024, 3, 15);
    commercial.loan.firstDue = on(2024, 4, 15);
    commercial.penalty = {Contract::Penalty::Kind::PercentOfAmount, 10000, 0, 0, 0};
    const Plan plan = planOf({commercial, fund}, {prepay(0, on(2025, 6, 1), 20'000'000),
                                                  prepay(1, on(2025, 6, 1), 20'000'000)});
    ASSERT_EQ(Check(plan), std::nullopt);
    const Result result = Calculate(plan);
    // 200 000 × 1 %, and a month at 2.85 %: 475.00.
    EXPECT_EQ(result.perLoan[0].totalPenalty, 200'000);
    EXPECT_EQ(result.perLoan[1].totalPenalty, 47'500);
    EXPECT_EQ(result.combined.totalPenalty, 247'500);
    // The first prepayment row is the one both loans share, as they prepay on the same day and
    // there is no other.
    const auto added =
        std::find_if(result.combined.rows.begin(), result.combined.rows.end(),
                     [](const Posting &row) { return row.kind == Kind::Prepayment; });
    ASSERT_NE(added, result.combined.rows.end());
    // Penalties are added in a shared row like the other amounts: 2000.00 + 475.00.
    EXPECT_EQ(added->penalty, 247'500);
    expectCombinedInvariants(result);
}

TEST(ContractPlanFundTest, RefusesWithAMessageSayingWhatToCorrect)
{
    const auto edited = [](auto edit) {
        Plan plan = planOf({statementLoan(), fundRateLoan()});
        edit(plan);
        return plan;
    };
    struct Case
    {
        const char *name;
        Plan plan;
        std::string message;
    };
    const Case cases[] = {
        {"放款日 before the first 公积金 row", edited([](Plan &p) {
             // One day before the first row of the fund table, the closest case to be refused. The
             // first due date is moved too, so that the period remains a month.
             p.loans[1].loan.disbursed = on(2015, 8, 25);
             p.loans[1].loan.firstDue = on(2015, 9, 25);
         }),
         "公积金贷款：放款日（2015年8月25日）早于第一笔公积金利率（2015年8月26日起执行），"
         "无法按公积金利率定价，请改选固定利率，或在“利率表”页添加该日之前的利率！"},
        {"no 公积金 rows", edited([](Plan &p) { p.fundRates.clear(); }),
         "公积金贷款：没有公积金利率，无法按公积金利率定价，请在“利率表”页添加利率，或改选固定利率"
         "！"},
        {"rate change on a 公积金 loan",
         edited([](Plan &p) { p.events = {rateChange(1, on(2025, 2, 1), 30000)}; }),
         "公积金贷款：2025年2月1日 的调整利率：该贷款按公积金利率计息，利率随公积金利率重定价，"
         "请删除该事项，或将利率方式改为固定利率！"},
        {"加点 change on a 公积金 loan",
         edited([](Plan &p) { p.events = {spreadChange(1, on(2025, 2, 1), 500)}; }),
         "公积金贷款：2025年2月1日 的调整加点：该贷款按公积金利率计息，没有加点，请删除该事项，"
         "或将利率方式改为LPR＋加点！"},
        {"a tenor that is neither",
         edited([](Plan &p) { p.loans[0].floating.tenor = static_cast<Contract::LprTenor>(4); }),
         "商业贷款：请选择LPR期限（1年期或5年期以上）！"},
        {"a recurring prepayment's count, named by the engine",
         edited([](Plan &p) { p.events = {recurring(1, on(2025, 3, 15), 12, 0, 100)}; }),
         "公积金贷款：2025年3月15日起的定期提前还款：请正确输入次数（1～999）！"},
        {"a 违约金 field, named by the engine", edited([](Plan &p) {
             p.loans[0].penalty = {Contract::Penalty::Kind::MonthsOfInterest, 0, 30, 0, 0};
         }),
         "商业贷款：违约金：请正确输入利息月数（1～24个月）！"},
        {"a one-off after a recurring pay-off", edited([](Plan &p) {
             // Each prepayment of the series is 600 000 on a loan of 500 000, so the first one, on
             // 15 March 2025, clears the loan. That is accepted for a series, while a one-off
             // above the balance is refused; the fault reported is the later prepayment.
             p.events = {recurring(1, on(2025, 3, 15), 12, 5, 60'000'000),
                         prepay(1, on(2025, 6, 1), 100)};
         }),
         "公积金贷款：2025年6月1日 的提前还款在贷款还清之后（贷款已于2025年3月15日还清），"
         "请删除该笔提前还款或改早日期！"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Check(c.plan), c.message);
    }
}

TEST(ContractPlanQuotesTest, OneYearValuesFilledFromTheOneInForce)
{
    // Kept before the 1-year tenor: only 5-year values.
    std::vector<Contract::LprQuote> quotes = {
        {on(2019, 1, 1), 49000}, {on(2019, 9, 20), 48500, 42000}, {on(2026, 1, 20), 34000}};
    // A missing one-year value is taken from the nearest earlier entry of the same list. The first
    // entry has none before it and falls back on the shipped table. The third gets 42000 from its
    // neighbour, although the shipped table has a lower value in force by 2026.
    FillOneYear(quotes);
    EXPECT_EQ(quotes[0].oneYear, 42500); // the first shipped row's
    EXPECT_EQ(quotes[1].oneYear, 42000);
    EXPECT_EQ(quotes[2].oneYear, 42000);

    // A quote the clerk adds among the shipped ones: a blank 1-year value
    // repeats the one in force before it.
    std::vector<Contract::LprQuote> added = Contract::shippedLpr();
    // The quotes are added out of date order on purpose: filling depends on AddQuote having sorted
    // them. The one of 20 January 2026 must take the value before it and not the 29000 of the
    // following month.
    ASSERT_EQ(AddQuote(added, {on(2026, 2, 20), 34000, 29000}), std::nullopt);
    ASSERT_EQ(AddQuote(added, {on(2026, 1, 20), 34000}), std::nullopt);
    ASSERT_EQ(AddQuote(added, {on(2023, 7, 1), 42000}), std::nullopt);
    FillOneYear(added);
    // Expects the day to be in the list, as the search result is used without a test.
    const auto oneYearOn = [&added](Date day) {
        return std::find_if(added.begin(), added.end(),
                            [day](const Contract::LprQuote &q) { return q.published == day; })
            ->oneYear;
    };
    EXPECT_EQ(oneYearOn(on(2026, 1, 20)), 30000);
    EXPECT_EQ(oneYearOn(on(2026, 2, 20)), 29000);
    EXPECT_EQ(oneYearOn(on(2023, 7, 1)), 35500);
    // A shipped quote after the inserted one keeps its own value: filling touches blanks and
    // doesn't carry an older value over it.
    EXPECT_EQ(oneYearOn(on(2023, 8, 21)), 34500);
}

TEST(ContractPlanQuotesTest, AddFundRateKeepsDateOrderAndRefusesADuplicateDay)
{
    std::vector<Contract::FundRate> rows = Contract::shippedFundRates();
    EXPECT_EQ(AddFundRate(rows, {on(2026, 3, 1), 20000, 25000, 24000, 29000}), std::nullopt);
    EXPECT_EQ(AddFundRate(rows, {on(2020, 3, 1), 27000, 32000, 30000, 35000}), std::nullopt);
    std::vector<Date> days;
    for (const Contract::FundRate &r : rows)
        days.push_back(r.effective);
    EXPECT_TRUE(std::is_sorted(days.begin(), days.end()));
    // Four shipped rows and the two added here.
    EXPECT_EQ(days.size(), 6U);
    EXPECT_EQ(AddFundRate(rows, {on(2026, 3, 1), 1, 1, 1, 1}),
              "2026年3月1日 已有公积金利率，请换一个日期！");
    EXPECT_EQ(AddFundRate(rows, {on(2026, 2, 30), 1, 1, 1, 1}), "请正确输入公积金利率的执行日期！");
    // One bad column out of four is enough to refuse the row, and the size check at the end shows
    // that no refused row was put in.
    EXPECT_EQ(AddFundRate(rows, {on(2027, 1, 1), 1, 1, -1, 1}),
              "请正确输入公积金利率（0～99.9999%）！");
    EXPECT_EQ(rows.size(), 6U);
}

} // namespace
