#pragma once

#include "planner/contract/ContractInputs.h"
#include "planner/period/PeriodInputs.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <optional>

// A plan the clerk saves and opens again ("保存方案…", "打开方案…"): the
// planner's inputs as typed and its events, in both 计息口径, as a small
// versioned UTF-8 JSON file. Nothing computed is stored: opening a plan
// recalculates it.
namespace PlanFile {

struct State
{
    QString customer;
    int basis = 0;                     // 0 按期试算, 1 按合同入账
    QString fee = QStringLiteral("0"); // 手续费 as typed
    PeriodInputs periods;
    ContractInputs contract;
    // Whether 按合同入账 holds the clerk's own loan. Until it is first shown
    // it takes 按期试算's; a file without the word holds both as left.
    bool contractStarted = true;
};

QByteArray toJson(const State &state);

// The state a file holds, or the first thing wrong with it in words
// ("第2个事件的日期有误"); never a state read in part.
struct Reading
{
    std::optional<State> state;
    QString problem;
};
Reading fromJson(const QByteArray &bytes);
// The plan in the file at `path`; a file that cannot be opened gives why.
Reading fromFile(const QString &path);

} // namespace PlanFile
