#pragma once

#include "base/ScheduleTable.h"
#include "base/YearTotals.h"
#include "contract/ContractSchedule.h"
#include "planner/planning/CopySource.h"
#include "summary/ComparisonTable.h"

#include <QObject>
#include <QString>

#include <optional>
#include <string>
#include <vector>

// One 计息口径 of the planner: its inputs and events, the engine behind them
// and what its last plan gives. The window holds the one the clerk chose and
// asks that one alone; each keeps its own inputs while the other is shown.
class Planner : public QObject
{
    Q_OBJECT

public:
    explicit Planner(QObject *parent = nullptr);
    ~Planner() override;

    // Reads the inputs and recalculates; the refusal, naming what to
    // correct, when the plan cannot be calculated, and the last result stays.
    virtual std::optional<std::string> calculate() = 0;
    // The last result is of the inputs as they stand: it was accepted, and
    // nothing it was read from has changed since.
    bool isFresh() const { return m_fresh; }
    // Something the inputs are read against has changed behind them (a
    // plan set anew, the rate tables): the next use calculates again.
    void invalidate() { m_fresh = false; }

    virtual int loanCount() const = 0;
    // The schedule of `view` (0 合计, 1 商业贷款, 2 公积金贷款) as the grid
    // shows it; `withRows` false: the header alone.
    virtual ScheduleTable scheduleTable(int view, bool withRows) const = 0;
    // The least widths of the schedule's columns, one for each.
    virtual std::vector<int> leastColumnWidths() const = 0;
    // What the chart shows of `view`, year by year.
    virtual std::vector<YearTotals> yearTotals(int view) const = 0;
    // The 对比 tab's table, with the 年化利率 at the 手续费 `fee`.
    virtual ComparisonTable comparison(Contract::Cents fee) const = 0;
    // The customer's copy of the last plan, before it is laid out.
    virtual CopySource copySource(CopyHeading heading) const = 0;

    // 提前还款, or a rate change, after the latest event (the first due date
    // for the first); its amount is opened for typing.
    virtual void addEvent(bool prepayment) = 0;
    virtual void removeCurrentEvent() = 0;
    virtual bool hasEvents() const = 0;
    // The caption of the button that adds a rate change.
    virtual QString rateChangeCaption() const = 0;

signals:
    // The clerk changed an input or an event.
    void inputsChanged();
    // calculate() has run, whether the plan was accepted or refused.
    void calculated();

protected:
    // Each calculate() ends here.
    void calculationDone(bool accepted);

private:
    bool m_fresh = false;
};
