#pragma once

#include "contract/ContractSchedule.h"
#include "statement/BankStatement.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

// A customer's statement laid beside the contract's schedule (对账).
namespace Reconcile {

enum class Field
{
    Payment,
    Principal,
    Interest,
    Balance
}; // 月供 / 本金 / 利息 / 余额
inline constexpr std::size_t FieldCount = 4;
using Figures = std::array<std::optional<Cents>, FieldCount>; // by Field

struct ReconciledRow
{
    Date date;
    Contract::Kind kind = Contract::Kind::Instalment; // the bank's, where it has the row
    std::optional<std::size_t> bankRow;               // index into the statement's rows
    std::optional<std::size_t> contractRow;           // index into the schedule's rows
    Figures bank, contract;
    Figures difference;  // bank − contract, for each figure the bank shows
    bool agrees = false; // both have the row, and every figure the bank shows is the contract's
};

struct Reconciliation
{
    // Over the days the statement covers, in date order: the rows paired by
    // date and kind, and those one side lacks.
    std::vector<ReconciledRow> rows;
    std::vector<std::size_t> differing; // indices into rows
    std::size_t agreeing = 0;
    // The first statement row whose balance does not follow from the row
    // before (its balance less this row's principal), with no prepayment of
    // the contract's between them: index into the statement's rows.
    std::optional<std::size_t> balanceBreak;
    // "共 64 行：64 行一致", or "共 64 行：61 行一致；3 行不同（首个不同：
    // 2026年1月27日 月供，银行 3497.46／合同 3497.42）", and then the
    // balance's break, if any: "；银行余额不接续：2026年1月10日 上期余额
    // 698997.00 减本金 50000.00 应为 648997.00，账单为 648996.98".
    std::string summary;
};

Reconciliation reconcile(const BankStatement &statement, const Contract::Schedule &schedule);

// The first differing row in words: "2026年1月27日 月供，银行 3497.46／合同
// 3497.42", or which side lacks the row ("2026年1月10日 提前还款 银行无／合同有");
// empty when every row agrees.
std::string firstDifferenceText(const Reconciliation &reconciliation);

// How far the two agree, without building the rows: for searching.
struct Agreement
{
    std::size_t agreeing = 0;            // rows that agree before the first that differs
    std::optional<Date> firstDifference; // nothing when every row agrees
};
Agreement agreement(const BankStatement &statement, const Contract::Schedule &schedule);

std::string_view fieldName(Field field); // "月供", "本金", "利息", "余额"

} // namespace Reconcile
