/*
 * Checks how a bank statement is compared with a contract schedule, and what can be read off a
 * statement about the loan behind it. The cases build a schedule, copy some of its rows into a
 * statement, alter one or both sides and compare the outcome with fixed figures and whole Chinese
 * sentences. Since the copy starts out equal to its source, a difference found comes from the
 * alteration alone. The later cases take a statement and a typed loan, and expect the first due
 * date, the principal or the point in mid-loan where the statement begins.
 */
#include "reconcile/Reconciliation.h"
#include "PostingRows.h"
#include "reconcile/StatementLoan.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Reconcile;
using namespace std::chrono;

namespace {

// Amounts are in cents. Fields not listed here, such as the period, keep their defaults, so these
// rows suit only checks that do not read them.
Contract::Posting posting(Date date, Contract::Kind kind, Cents payment, Cents principal,
                          Cents interest, Cents balance)
{
    Contract::Posting row;
    row.date = date;
    row.kind = kind;
    row.payment = payment, row.principal = principal, row.interest = interest;
    row.balance = balance;
    return row;
}

constexpr auto Instalment = Contract::Kind::Instalment;
constexpr auto Prepayment = Contract::Kind::Prepayment;
constexpr auto PayOff = Contract::Kind::PayOff;

// Five postings of a loan around 2026-01-27; the statement copies the
// middle three unless a case changes it.
Contract::Schedule contractRows()
{
    // The figures must stay consistent by hand: each payment is principal plus interest, and each
    // balance is the one before less the principal, as in 70000000 - 100300 = 69899700. A slip
    // here would show up as a break in the bank's running balance.
    Contract::Schedule schedule;
    schedule.rows = {
        posting(2025y / 11 / 27, Instalment, 349742, 100000, 249742, 70000000),
        posting(2025y / 12 / 27, Instalment, 349742, 100300, 249442, 69899700),
        posting(2026y / 1 / 10, Prepayment, 5000000, 5000000, 0, 64899700),
        posting(2026y / 1 / 27, Instalment, 349742, 105000, 244742, 64794700),
        posting(2026y / 2 / 27, Instalment, 325000, 90000, 235000, 64704700),
    };
    return schedule;
}

// Copies the half-open range from `from` up to but not including `to`, so 1, 4 gives the rows at
// 1, 2 and 3. `to` must not exceed the number of rows, as nothing checks it here.
BankStatement copyOf(const Contract::Schedule &schedule, std::size_t from, std::size_t to)
{
    BankStatement statement;
    for (std::size_t i = from; i < to; ++i)
        statement.rows.push_back(bankRow(schedule.rows[i]));
    return statement;
}

// One alteration and what both reconcile() and agreement() must then report.
struct SummaryCase
{
    const char *name;
    // Gets the statement and the schedule after the copy was made, so altering one leaves the
    // other as it was. A case that needs the same change on both sides has to make it twice.
    std::function<void(BankStatement &, Contract::Schedule &)> change;
    std::string summary;
    // `rows` counts pairs as well as rows only one side has, so a dropped prepayment still leaves
    // 3. `agreeingBeforeFirst` stops at the first difference and can be lower than the number of
    // agreeing rows in the summary.
    std::size_t rows, agreeingBeforeFirst;
    // Empty when every row agrees.
    std::optional<Date> firstDifference;
};

// GoogleTest finds this overload by argument lookup and uses it to show the parameter; otherwise
// it would fall back to dumping the bytes of the struct.
void PrintTo(const SummaryCase &c, std::ostream *out)
{
    *out << c.name;
}

class ReconcileSummaryTest : public testing::TestWithParam<SummaryCase>
{};

TEST_P(ReconcileSummaryTest, NamesTheFirstDifferenceBankFirst)
{
    Contract::Schedule schedule = contractRows();
    // Leaves out the first and last contract rows, so each case also checks that days outside the
    // statement are not reported as missing.
    BankStatement statement = copyOf(schedule, 1, 4);
    GetParam().change(statement, schedule);
    const Reconciliation result = reconcile(statement, schedule);
    EXPECT_EQ(result.summary, GetParam().summary);
    EXPECT_EQ(result.rows.size(), GetParam().rows);
    // Each row is either agreeing or listed as differing, never both or neither.
    EXPECT_EQ(result.agreeing + result.differing.size(), result.rows.size());
    // The search's quick measure walks the same pairs.
    const Agreement quick = agreement(statement, schedule);
    // With the first row altered, the summary can speak of 2 agreeing rows while this count is 0,
    // because the measure only counts up to the first difference.
    EXPECT_EQ(quick.agreeing, GetParam().agreeingBeforeFirst);
    EXPECT_EQ(quick.firstDifference, GetParam().firstDifference);
}

INSTANTIATE_TEST_SUITE_P(
    Summaries, ReconcileSummaryTest,
    testing::Values(
        // Only the days the statement covers count: not the rows before or after.
        SummaryCase{"AllAgree", [](BankStatement &, Contract::Schedule &) {}, "共 3 行：3 行一致",
                    3, 3, std::nullopt},
        SummaryCase{"Payment",
                    [](BankStatement &s, Contract::Schedule &) { s.rows[2].payment = 349746; },
                    "共 3 行：2 行一致；1 行不同（首个不同：2026年1月27日 月供，银行 3497.46／合同 "
                    "3497.42）",
                    3, 2, 2026y / 1 / 27},
        // Figures the bank does not show are not compared; the first it shows
        // that differs is named.
        SummaryCase{
            "InterestWithoutPaymentColumn",
            [](BankStatement &s, Contract::Schedule &) {
                for (StatementRow &row : s.rows)
                    row.payment.reset();
                // Both figures are 2 cents off, one down and one up, and the principal is the one
                // named: it comes before the interest in the comparison. The balance no longer
                // follows from this principal, but as the first row has no balance before it, no
                // break is reported.
                s.rows[0].interest = 249440;
                s.rows[0].principal = 100302;
            },
            "共 3 行：2 行一致；1 行不同（首个不同：2025年12月27日 本金，银行 1003.02／合同 "
            "1003.00）",
            3, 0, 2025y / 12 / 27},
        SummaryCase{"BalanceBelowTheContracts",
                    [](BankStatement &s, Contract::Schedule &) { s.rows[1].balance = 64899698; },
                    "共 3 行：2 行一致；1 行不同（首个不同：2026年1月10日 余额，银行 "
                    "648996.98／合同 648997.00）；银行余额不接续：2026年1月10日 上期余额 "
                    "698997.00 减本金 50000.00 应为 648997.00，账单为 648996.98",
                    3, 1, 2026y / 1 / 10},
        // A misprinted principal beside a right balance (in a statement of
        // principal and balance alone, as the reader checks the rest): its own
        // figures do not run on, and the summary says where. A prepayment the
        // statement leaves out, as below, is no break.
        SummaryCase{
            "BalanceThatDoesNotRunOn",
            [](BankStatement &s, Contract::Schedule &) {
                for (StatementRow &row : s.rows)
                    row.payment.reset(), row.interest.reset();
                // The balance still equals the contract's, so only the principal differs, yet
                // 64899700 - 105001 = 64794699 is one cent short of the 64794700 printed.
                s.rows[2].principal = 105001;
            },
            "共 3 行：2 行一致；1 行不同（首个不同：2026年1月27日 本金，银行 1050.01／合同 "
            "1050.00）；银行余额不接续：2026年1月27日 上期余额 648997.00 减本金 1050.01 应为 "
            "647946.99，账单为 647947.00",
            3, 2, 2026y / 1 / 27},
        SummaryCase{
            "PrepaymentTheBankLacks",
            [](BankStatement &s, Contract::Schedule &) { s.rows.erase(s.rows.begin() + 1); },
            "共 3 行：2 行一致；1 行不同（首个不同：2026年1月10日 提前还款 银行无／合同有）", 3, 1,
            2026y / 1 / 10},
        SummaryCase{
            "PrepaymentTheContractLacks",
            [](BankStatement &, Contract::Schedule &c) { c.rows.erase(c.rows.begin() + 2); },
            "共 3 行：2 行一致；1 行不同（首个不同：2026年1月10日 提前还款 银行有／合同无）", 3, 1,
            2026y / 1 / 10},
        // On one day rows pair by kind, whichever order each side lists them in.
        SummaryCase{"SameDayInEitherOrder",
                    [](BankStatement &s, Contract::Schedule &c) {
                        c.rows[2].date = 2025y / 12 / 27;
                        // The contract now lists the prepayment before the instalment, while the
                        // statement keeps the instalment first. Pairing by position would compare
                        // a prepayment with an instalment and report two differences.
                        std::swap(c.rows[1], c.rows[2]);
                        s.rows[1].date = 2025y / 12 / 27;
                    },
                    "共 3 行：3 行一致", 3, 3, std::nullopt},
        // A 结清 the bank lists as a plain repayment still pairs with it.
        SummaryCase{"PayOffListedAsARepayment",
                    [](BankStatement &s, Contract::Schedule &c) {
                        // The payment is the whole remaining balance plus interest, 64899700 +
                        // 100300 = 65000000. Nothing can follow it, so the February row is removed
                        // next.
                        c.rows[3] = posting(2026y / 1 / 27, PayOff, 65000000, 64899700, 100300, 0);
                        c.rows.pop_back();
                        s.rows[2] = bankRow(c.rows[3]);
                        // Set after the copy, so that the kind is the only thing in which the two
                        // rows differ.
                        s.rows[2].kind = RowKind::Instalment;
                    },
                    "共 3 行：3 行一致", 3, 3, std::nullopt},
        SummaryCase{"EveryRowDiffers",
                    [](BankStatement &s, Contract::Schedule &) {
                        // Shifting every balance by the same cent keeps the statement running on
                        // from row to row, so the summary names a difference but no break in the
                        // balance.
                        for (StatementRow &row : s.rows)
                            *row.balance += 1;
                    },
                    "共 3 行：0 行一致；3 行不同（首个不同：2025年12月27日 余额，银行 "
                    "698997.01／合同 698997.00）",
                    3, 0, 2025y / 12 / 27}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ReconcileTest, ListsEveryDifferingRowWithItsFigures)
{
    const Contract::Schedule schedule = contractRows();
    BankStatement statement = copyOf(schedule, 0, 5);
    statement.rows[1].interest = 249443;
    statement.rows[4].balance.reset();
    statement.rows[4].payment = 324999;
    // Must come after the edits above, whose indices count the full five rows. Afterwards the last
    // row sits at 3 in the statement but still at 4 in the result.
    statement.rows.erase(statement.rows.begin() + 2);
    const Reconciliation result = reconcile(statement, schedule);
    ASSERT_EQ(result.rows.size(), 5U);
    // These are positions in result.rows, not in the statement: 1 has the altered interest, 2 is
    // the missing prepayment and 4 the altered payment.
    EXPECT_EQ(result.differing, (std::vector<std::size_t>{1, 2, 4}));
    EXPECT_EQ(result.agreeing, 2U);

    const ReconciledRow &interest = result.rows[1];
    // Differences are bank minus contract: 249443 - 249442 = 1 here, and 324999 - 325000 = -1 for
    // the last row.
    EXPECT_EQ(interest.difference[static_cast<std::size_t>(Field::Interest)], 1);
    EXPECT_EQ(interest.difference[static_cast<std::size_t>(Field::Payment)], 0);
    EXPECT_EQ(interest.bankRow, 1U);
    EXPECT_EQ(interest.contractRow, 1U);

    const ReconciledRow &missing = result.rows[2];
    EXPECT_EQ(missing.kind, Prepayment);
    EXPECT_FALSE(missing.bankRow);
    EXPECT_EQ(missing.contract[static_cast<std::size_t>(Field::Payment)], 5000000);
    // With a figure on one side only there is nothing to subtract, so no difference is given,
    // though the contract's own figure stays readable.
    EXPECT_FALSE(missing.difference[static_cast<std::size_t>(Field::Payment)]);

    const ReconciledRow &last = result.rows[4];
    EXPECT_EQ(last.difference[static_cast<std::size_t>(Field::Payment)], -1);
    EXPECT_FALSE(last.difference[static_cast<std::size_t>(Field::Balance)]);
    EXPECT_EQ(last.contract[static_cast<std::size_t>(Field::Balance)], 64704700);
}

TEST(ReconcileTest, AnEmptyStatementHasNoRows)
{
    // A statement without rows covers no days, so the five contract rows are not counted as
    // missing from it.
    const Reconciliation result = reconcile(BankStatement{}, contractRows());
    EXPECT_TRUE(result.rows.empty());
    EXPECT_EQ(result.summary, "共 0 行：0 行一致");
}

TEST(ReconcileTest, WritesCentsAsTheStatementDoes)
{
    EXPECT_EQ(CentsText(349746), "3497.46");
    EXPECT_EQ(CentsText(5), "0.05");
    // The whole part of -2 cents is 0, which carries no sign, so the minus has to be written
    // separately.
    EXPECT_EQ(CentsText(-2), "-0.02");
    EXPECT_EQ(CentsText(-349746), "-3497.46");
    EXPECT_EQ(CentsText(0), "0.00");
}

TEST(StatementLoanTest, TakesTheFirstDueDateAndThePrincipal)
{
    const Contract::Schedule schedule = contractRows();
    Contract::Loan typed;
    typed.rate = 56300;
    typed.periods = 360;

    // The principal is the balance before the first row, 70000000 + 100000 = 70100000. The rate
    // and the periods cannot be read from the rows and stay as typed.
    const Contract::Loan loan = loanFromStatement(copyOf(schedule, 0, 5), typed);
    EXPECT_EQ(loan.firstDue, 2025y / 11 / 27);
    EXPECT_EQ(loan.principal, 70100000);
    EXPECT_EQ(loan.rate, 56300);
    EXPECT_EQ(loan.periods, 360);

    // Starting with a prepayment, and without a principal column.
    BankStatement statement = copyOf(schedule, 2, 5);
    for (StatementRow &row : statement.rows)
        row.principal.reset();
    // The prepayment on 10 January is no due date, so the next instalment gives it. The principal
    // is 64899700 + 5000000 = 69899700, the repaid part still being known from a payment with no
    // interest in it.
    const Contract::Loan fromPrepayment = loanFromStatement(statement, typed);
    EXPECT_EQ(fromPrepayment.firstDue, 2026y / 1 / 27);
    EXPECT_EQ(fromPrepayment.principal, 69899700);

    // Without a balance, the principal stays as typed.
    statement.rows.front().balance.reset();
    EXPECT_EQ(loanFromStatement(statement, typed).principal, 0);
}

// A fixed-rate loan repriced once and prepaid once, as the bank posts it,
// and statements of it that begin at any of its rows.
struct MidLoan
{
    Contract::Loan loan;
    std::vector<Contract::RateChange> changes;
    std::vector<Contract::Prepayment> prepayments;
    Contract::Schedule bank;

    MidLoan()
    {
        loan.principal = 90000000;
        // Rates count 100 to the basis point, so this is 5.63 %.
        loan.rate = 56300;
        loan.periods = 360;
        loan.disbursed = 2021y / 7 / 27;
        loan.firstDue = 2021y / 8 / 27;
        changes = {{2023y / 1 / 1, 52800, false, Contract::Recompute::FromPeriodStart}};
        prepayments = {{2024y / 3 / 10, Cents(10000000), Contract::Adjust::LowerInstalment,
                        Contract::Recompute::WithPeriodInterest}};
        // Has to come last, as it posts the loan, the rate change and the prepayment set above.
        bank = Contract::schedule(loan, changes, prepayments);
    }

    // Gives at most `count` rows and fewer near the end of the loan, where the range is cut to the
    // schedule's length.
    BankStatement from(std::size_t row, std::size_t count = 40) const
    {
        return copyOf(bank, row, std::min(bank.rows.size(), row + count));
    }
};

TEST(StatementLoanTest, AFirstRowOfPeriodOneGivesTheLoan)
{
    const MidLoan midLoan;
    Contract::Loan typed = midLoan.loan;
    const FirstRowReading reading = readFirstRow(midLoan.from(0), typed);
    EXPECT_TRUE(reading.periodOne);
    EXPECT_FALSE(reading.start);
    EXPECT_EQ(reading.problem, "");
    // A first due date the clerk has not typed right yet: within 60 days
    // of the 放款日 and on none of the loan's due dates, it is the first.
    typed.firstDue = 2021y / 9 / 15;
    // The statement's first row, 27 August, is 31 days after the 27 July on which the loan was
    // paid out, and the typed date puts the due dates on the 15th.
    EXPECT_TRUE(readFirstRow(midLoan.from(0), typed).periodOne);
}

// Wherever a statement begins after the first instalment, the row it starts
// on gives its period, the periods left and the balance before it, and the
// loan is left as it is.
TEST(StatementLoanTest, AStatementFromMidLoanGivesWhereItStarts)
{
    const MidLoan midLoan;
    std::size_t tried = 0;
    // Row 0 is left out because it gives period one rather than a start, and the test below needs
    // a row before the one tried. Steps of 7 sample the whole term without trying each row.
    for (std::size_t row = 1; row + 1 < midLoan.bank.rows.size(); row += 7) {
        const Contract::Posting &first = midLoan.bank.rows[row];
        const BankStatement statement = midLoan.from(row);
        const FirstRowReading reading = readFirstRow(statement, midLoan.loan);
        // Stops the test here on failure, since the lines below dereference `start`.
        ASSERT_TRUE(reading.start) << row << ": " << reading.problem;
        EXPECT_FALSE(reading.periodOne);
        EXPECT_EQ(reading.start->date, first.date);
        EXPECT_EQ(reading.start->period, first.period);
        // The first row's own period is still to be paid and counts as left: a statement that
        // starts at period 2 has 359.
        EXPECT_EQ(reading.start->periodsLeft, 360 - (first.period - 1));
        EXPECT_EQ(reading.start->balance, midLoan.bank.rows[row - 1].balance);
        ++tried;
    }
    // Keeps the loop from passing with few or no rows tried. A 41st try is at row 281, so a
    // schedule that ends early fails here.
    EXPECT_GT(tried, std::size_t(40));
}

TEST(StatementLoanTest, AFirstRowThatFitsNeitherIsRefusedInWords)
{
    const MidLoan midLoan;
    BankStatement late = midLoan.from(3);
    for (StatementRow &row : late.rows)
        row.date = Contract::dueDate(midLoan.loan, 400);
    EXPECT_EQ(readFirstRow(late, midLoan.loan).problem,
              "账单首行 2054年11月27日 在方案的最后一期之后：请先核对贷款期数和首次还款日！");

    BankStatement early = midLoan.from(0);
    // Earlier than the 27 July 2021 on which the loan was paid out, so it cannot be a first due
    // date.
    early.rows.front().date = 2021y / 7 / 1;
    EXPECT_EQ(
        readFirstRow(early, midLoan.loan).problem,
        "账单的第一期 2021年7月1日 不在放款日后1～60天内，不能作为首次还款日：请先核对放款日！");

    BankStatement noBalance = midLoan.from(20);
    // In mid-loan the balance before the first row is worked out from that row's own, so it cannot
    // be missing there.
    noBalance.rows.front().balance.reset();
    EXPECT_NE(readFirstRow(noBalance, midLoan.loan).problem.find("首行没有剩余本金"),
              std::string::npos);
    EXPECT_EQ(readFirstRow({}, midLoan.loan).problem, "账单中没有还款记录，请先粘贴或打开账单！");
}

} // namespace
