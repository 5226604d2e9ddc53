#pragma once

#include "planner/contract/ContractEventsModel.h"
#include "planner/events/EventCells.h"

#include <QStringList>
#include <QVariant>

// What each cell of a 按合同入账 event shows, offers and opens.
namespace ContractEventCells {

// The choices' texts, in the order of their values.
const QStringList &KindNames();
const QStringList &LoanNames();
const QStringList &AdjustNames();
const QStringList &InstalmentNames();
const QStringList &RecomputeNames();

bool IsRateKind(ContractPlan::EventKind kind);
// A prepayment that brings the choice of 减少月供 or 缩短期限.
bool Adjusts(ContractPlan::EventKind kind);
// The amount cell's tip: what it holds for `kind`.
QString AmountHint(ContractPlan::EventKind kind);
// A choice's text (DisplayRole) or index (EditRole).
QVariant Choice(const QStringList &names, int index, int role);

// Which editor a cell of `event` opens: none where the column does not apply.
EventCells::Editor EditorOf(const ContractEventsModel::Event &event, int column);
// The range of a whole number's editor: every 1 to 120 months, 1 to 999 times.
QVariant RangeOf(int column, int role);
QStringList ChoicesOf(int column);
// The text a cell shows (DisplayRole) or its editor starts from (EditRole).
QVariant ValueOf(const ContractEventsModel::Event &event, int column, int role);

} // namespace ContractEventCells
