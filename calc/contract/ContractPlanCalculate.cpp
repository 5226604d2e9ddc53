#include "contract/ContractPlan.h"

#include "contract/ContractPlanInputs.h"

#include <algorithm>

namespace ContractPlan {

namespace {

using Contract::Kind;
using Contract::Posting;

// On one day a loan posts its instalment first, then the prepayments of
// the period that starts that day, a 结清 last.
int KindOrder(Kind kind)
{
    switch (kind) {
    case Kind::Instalment:
        return 0;
    case Kind::Prepayment:
        return 1;
    case Kind::PayOff:
        return 2;
    }
    return 3;
}

bool PostsBefore(const Posting &a, const Posting &b)
{
    if (a.date != b.date)
        return a.date < b.date;
    return KindOrder(a.kind) < KindOrder(b.kind);
}

bool SameSlot(const Posting &a, const Posting &b)
{
    return a.date == b.date && a.kind == b.kind;
}

// Where one loan's postings have got to in the whole.
struct Cursor
{
    const std::vector<Posting> *rows = nullptr;
    std::size_t next = 0;
    std::size_t slotEnd = 0; // past its postings in the slot being added
    Contract::Cents balance = 0;

    bool done() const { return next >= rows->size(); }
};

const Posting *Earliest(const std::vector<Cursor> &cursors)
{
    const Posting *earliest = nullptr;
    for (const Cursor &cursor : cursors) {
        if (cursor.done())
            continue;
        const Posting &row = (*cursor.rows)[cursor.next];
        if (!earliest || PostsBefore(row, *earliest))
            earliest = &row;
    }
    return earliest;
}

// The k-th posting of each loan in the slot, added: a loan posting several
// times in the slot (prepayments of one day) adds each to a row of its own.
Posting AddedRow(std::vector<Cursor> &cursors, const Posting &slot)
{
    Posting row;
    row.date = slot.date;
    row.kind = slot.kind;
    const Posting *only = nullptr;
    int parts = 0;
    for (Cursor &cursor : cursors) {
        if (cursor.next < cursor.slotEnd) {
            const Posting &part = (*cursor.rows)[cursor.next++];
            row.period = parts == 0 ? part.period : std::max(row.period, part.period);
            row.payment += part.payment;
            row.principal += part.principal;
            row.interest += part.interest;
            row.penalty += part.penalty;
            cursor.balance = part.balance;
            only = &part;
            ++parts;
        }
        row.balance += cursor.balance;
    }
    if (parts == 1) {
        row.rate = only->rate;
        row.segments = only->segments;
    }
    return row;
}

Contract::Schedule Combine(const std::vector<Contract::Schedule> &loans)
{
    Contract::Schedule combined;
    std::vector<Cursor> cursors;
    cursors.reserve(loans.size());
    std::size_t rowCount = 0;
    for (const Contract::Schedule &loan : loans) {
        // Until its first posting a loan owes its whole principal.
        const Contract::Cents principal =
            loan.rows.empty() ? 0 : loan.rows.front().balance + loan.rows.front().principal;
        cursors.push_back({&loan.rows, 0, 0, principal});
        rowCount += loan.rows.size();
        combined.totalPrincipal += loan.totalPrincipal;
        combined.totalInterest += loan.totalInterest;
        combined.totalPaid += loan.totalPaid;
        combined.totalPenalty += loan.totalPenalty;
    }
    combined.rows.reserve(rowCount);
    while (const Posting *earliest = Earliest(cursors)) {
        Posting slot;
        slot.date = earliest->date;
        slot.kind = earliest->kind;
        std::size_t rowsInSlot = 0;
        for (Cursor &cursor : cursors) {
            cursor.slotEnd = cursor.next;
            while (cursor.slotEnd < cursor.rows->size() &&
                   SameSlot((*cursor.rows)[cursor.slotEnd], slot))
                ++cursor.slotEnd;
            rowsInSlot = std::max(rowsInSlot, cursor.slotEnd - cursor.next);
        }
        for (std::size_t k = 0; k < rowsInSlot; ++k)
            combined.rows.push_back(AddedRow(cursors, slot));
    }
    return combined;
}

} // namespace

Result Calculate(const Plan &plan)
{
    Result result;
    result.perLoan.reserve(plan.loans.size());
    for (std::size_t loan = 0; loan < plan.loans.size(); ++loan) {
        const EngineInputs inputs = InputsOf(plan, loan);
        // A loan Check refuses for its own fields has nothing to run.
        result.perLoan.push_back(
            LoanFieldsValid(inputs.loan)
                ? Contract::schedule(inputs.loan, inputs.changes, inputs.prepayments, inputs.extras)
                : Contract::Schedule{});
    }
    result.combined = Combine(result.perLoan);
    return result;
}

} // namespace ContractPlan
