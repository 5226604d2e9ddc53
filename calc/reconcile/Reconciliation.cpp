/*
 * Pairs the rows of a bank statement with the postings of a contract schedule and tells where they
 * differ. One walk over the days feeds two uses through a callback: reconcile builds a full row
 * for each pair and then the summary, while agreement only counts and stops at the first
 * difference. The walk takes both sides as sorted by date and never pairs rows of different days,
 * so a posting the bank books a day late shows up as two unmatched rows.
 */
#include "reconcile/Reconciliation.h"

#include "contract/ContractPlan.h"

#include <algorithm>
#include <cstdint>

namespace Reconcile {

namespace {

// Brings a statement's kind to the contract's terms, so that the two can be compared. Whatever is
// neither a prepayment nor a payoff counts as an instalment.
Contract::Kind contractKind(RowKind kind)
{
    switch (kind) {
    case RowKind::Prepayment:
        return Contract::Kind::Prepayment;
    case RowKind::PayOff:
        return Contract::Kind::PayOff;
    default:
        return Contract::Kind::Instalment;
    }
}

// Indices into statement.rows and schedule.rows. An empty side means no counterpart on that day;
// at least one side is set in every pair emitted.
struct Pair
{
    std::optional<std::size_t> bank, contract;
};

// Pairs the rows of one day: first those of one kind, in order, then what
// is left on both sides (a 结清 the statement calls a plain repayment).
template <typename Emit>
bool pairDay(const BankStatement &statement, const Contract::Schedule &schedule,
             std::vector<std::size_t> &bank, const std::vector<std::size_t> &contract, Emit &emit)
{
    // partner[c] is the bank row taken by contract[c]. A bank row once taken is overwritten with
    // SIZE_MAX in the caller's vector, so neither can be matched twice.
    std::vector<std::optional<std::size_t>> partner(contract.size());
    // The exact pass must finish for the whole day before the loose one starts, or a payoff could
    // take the bank row that belongs to an instalment. With a lone bank instalment against a lone
    // contract payoff, the first pass pairs nothing and the second joins them.
    for (const bool sameKind : {true, false}) {
        for (std::size_t c = 0; c < contract.size(); ++c) {
            for (std::size_t &b : bank) {
                if (partner[c] || b == SIZE_MAX)
                    continue;
                if (!sameKind ||
                    contractKind(statement.rows[b].kind) == schedule.rows[contract[c]].kind) {
                    partner[c] = b;
                    b = SIZE_MAX;
                }
            }
        }
    }
    for (std::size_t c = 0; c < contract.size(); ++c) {
        if (!emit(Pair{partner[c], contract[c]}))
            return false;
    }
    // After the loose pass, bank rows are left over only where the bank has more rows that day
    // than the contract.
    for (const std::size_t b : bank) {
        if (b != SIZE_MAX && !emit(Pair{b, std::nullopt}))
            return false;
    }
    return true;
}

// Walks both sides day by day over the days the statement covers; `emit`
// returns false to stop.
template <typename Emit>
void pairRows(const BankStatement &statement, const Contract::Schedule &schedule, Emit emit)
{
    if (statement.rows.empty())
        return;
    const Date first = statement.rows.front().date, last = statement.rows.back().date;
    std::size_t b = 0, c = 0;
    // Postings before the statement's first day are passed over, and the loop's bound leaves out
    // those after its last, so a statement of a few months is not charged with the rest of the
    // loan.
    while (c < schedule.rows.size() && schedule.rows[c].date < first)
        ++c;
    std::vector<std::size_t> bankDay, contractDay;
    while (b < statement.rows.size() ||
           (c < schedule.rows.size() && schedule.rows[c].date <= last)) {
        Date day = last;
        if (b < statement.rows.size())
            day = statement.rows[b].date;
        // The earlier of the two next dates is the day handled, so each turn consumes at least one
        // row and the loop ends. With the bank next on the 20th and the contract on the 10th, the
        // 10th is emitted first, with no bank row.
        if (c < schedule.rows.size() && schedule.rows[c].date < day)
            day = schedule.rows[c].date;
        bankDay.clear();
        contractDay.clear();
        for (; b < statement.rows.size() && statement.rows[b].date == day; ++b)
            bankDay.push_back(b);
        for (; c < schedule.rows.size() && schedule.rows[c].date == day; ++c)
            contractDay.push_back(c);
        if (!pairDay(statement, schedule, bankDay, contractDay, emit))
            return;
    }
}

ReconciledRow rowOf(const BankStatement &statement, const Contract::Schedule &schedule,
                    const Pair &pair)
{
    ReconciledRow row;
    if (pair.bank) {
        const StatementRow &bank = statement.rows[*pair.bank];
        row.date = bank.date;
        row.kind = contractKind(bank.kind);
        row.bank = {bank.payment, bank.principal, bank.interest, bank.balance};
    }
    if (pair.contract) {
        const Contract::Posting &posting = schedule.rows[*pair.contract];
        row.date = posting.date;
        if (!pair.bank)
            row.kind = posting.kind;
        row.contract = {posting.payment, posting.principal, posting.interest, posting.balance};
    }
    row.bankRow = pair.bank;
    row.contractRow = pair.contract;
    row.agrees = pair.bank && pair.contract;
    // A figure the bank leaves blank gets no difference and does not count against agreement. The
    // subtraction is in whole cents, so the test against 0 is exact.
    for (std::size_t f = 0; f < FieldCount; ++f) {
        if (row.bank[f] && row.contract[f]) {
            row.difference[f] = *row.bank[f] - *row.contract[f];
            row.agrees = row.agrees && *row.difference[f] == 0;
        }
    }
    return row;
}

// The same verdict as rowOf's agrees, without building the row: value_or puts the contract's own
// figure in place of a blank one, which then compares equal. The two must change together, or a
// search and the table would judge one statement differently.
bool agrees(const BankStatement &statement, const Contract::Schedule &schedule, const Pair &pair)
{
    if (!pair.bank || !pair.contract)
        return false;
    const StatementRow &bank = statement.rows[*pair.bank];
    const Contract::Posting &posting = schedule.rows[*pair.contract];
    return bank.payment.value_or(posting.payment) == posting.payment &&
           bank.principal.value_or(posting.principal) == posting.principal &&
           bank.interest.value_or(posting.interest) == posting.interest &&
           bank.balance.value_or(posting.balance) == posting.balance;
}

// "2026年1月27日 月供 3497.46／3497.42", or which side lacks the row.
std::string differenceText(const ReconciledRow &row)
{
    std::string text = Contract::chineseDate(row.date) + " ";
    if (!row.bankRow || !row.contractRow)
        return text + ContractPlan::KindText(row.kind) +
               (row.bankRow ? " 银行有／合同无" : " 银行无／合同有");
    for (std::size_t f = 0; f < FieldCount; ++f) {
        // Names only the first field that differs. A difference exists only where both figures do,
        // so reading them below needs no further check.
        if (row.difference[f].value_or(0) != 0)
            return text + std::string(fieldName(static_cast<Field>(f))) + "，银行 " +
                   CentsText(*row.bank[f]) + "／合同 " + CentsText(*row.contract[f]);
    }
    return text;
}

// Each balance is the one before less the principal repaid: a statement whose
// own figures break that was misread or misprinted. Across a prepayment of
// the contract's that the statement does not list, the balance falls by more
// than its rows show, and no break is named.
std::optional<std::size_t> balanceBreak(const BankStatement &statement,
                                        const Reconciliation &result)
{
    std::vector<Date> unlisted; // in date order, as the rows are
    for (const ReconciledRow &row : result.rows) {
        if (!row.bankRow && row.kind != Contract::Kind::Instalment)
            unlisted.push_back(row.date);
    }
    for (std::size_t i = 1; i < statement.rows.size(); ++i) {
        const StatementRow &before = statement.rows[i - 1], &row = statement.rows[i];
        if (!before.balance || !row.balance || !row.principal ||
            *before.balance - *row.principal == *row.balance)
            continue;
        // Looks for the first unlisted prepayment strictly after the earlier row's day; one up to
        // and including this row's day explains the gap. One on the earlier row's own day does
        // not, as that row's balance is taken to include it already.
        const auto after = std::upper_bound(unlisted.begin(), unlisted.end(), before.date);
        if (after == unlisted.end() || *after > row.date)
            return i;
    }
    return std::nullopt;
}

// Expects an index found by balanceBreak: i is at least 1 and the three figures read here are
// present.
std::string balanceBreakText(const BankStatement &statement, std::size_t i)
{
    const StatementRow &before = statement.rows[i - 1], &row = statement.rows[i];
    return "；银行余额不接续：" + Contract::chineseDate(row.date) + " 上期余额 " +
           CentsText(*before.balance) + " 减本金 " + CentsText(*row.principal) + " 应为 " +
           CentsText(*before.balance - *row.principal) + "，账单为 " + CentsText(*row.balance);
}

} // namespace

Reconciliation reconcile(const BankStatement &statement, const Contract::Schedule &schedule)
{
    Reconciliation result;
    pairRows(statement, schedule, [&](const Pair &pair) {
        result.rows.push_back(rowOf(statement, schedule, pair));
        if (result.rows.back().agrees)
            ++result.agreeing;
        else
            result.differing.push_back(result.rows.size() - 1);
        return true;
    });
    result.summary = "共 " + std::to_string(result.rows.size()) + " 行：" +
                     std::to_string(result.agreeing) + " 行一致";
    if (!result.differing.empty())
        result.summary += "；" + std::to_string(result.differing.size()) + " 行不同（首个不同：" +
                          firstDifferenceText(result) + "）";
    // Needs the finished rows, since they tell which of the contract's prepayments the statement
    // lacks.
    result.balanceBreak = balanceBreak(statement, result);
    if (result.balanceBreak)
        result.summary += balanceBreakText(statement, *result.balanceBreak);
    return result;
}

std::string firstDifferenceText(const Reconciliation &reconciliation)
{
    if (reconciliation.differing.empty())
        return {};
    return differenceText(reconciliation.rows[reconciliation.differing.front()]);
}

Agreement agreement(const BankStatement &statement, const Contract::Schedule &schedule)
{
    // An empty statement yields no pairs, hence 0 agreeing and no firstDifference; agreeing tells
    // it from a full match.
    Agreement result;
    pairRows(statement, schedule, [&](const Pair &pair) {
        if (agrees(statement, schedule, pair)) {
            ++result.agreeing;
            return true;
        }
        result.firstDifference =
            pair.bank ? statement.rows[*pair.bank].date : schedule.rows[*pair.contract].date;
        return false;
    });
    return result;
}

std::string_view fieldName(Field field)
{
    // In the order of Field, which indexes it. The views point to string literals, so they stay
    // valid after the return.
    constexpr std::string_view Names[] = {"月供", "本金", "利息", "余额"};
    return Names[static_cast<std::size_t>(field)];
}

} // namespace Reconcile
