#pragma once

#include "reconcile/RuleSearch.h"
#include "reconcile/StatementLoan.h"
#include "statement/BankStatement.h"

#include <QFutureWatcher>
#include <QObject>

#include <atomic>
#include <memory>

// 识别规则 on a thread of its own, over copies of the plan and the
// statement, so that the window paints meanwhile and the clerk may stop it:
// it stops at its next schedule once asked. The answer comes with
// finished(); the search is stopped and waited for when this goes.
class BackgroundRuleSearch : public QObject
{
    Q_OBJECT

public:
    explicit BackgroundRuleSearch(QObject *parent = nullptr);
    ~BackgroundRuleSearch() override;

    void start(const Reconcile::LoanPlan &plan, const Reconcile::BankStatement &statement);
    void stop();
    Reconcile::RuleSearchResult result() const;

signals:
    void finished();

private:
    std::shared_ptr<std::atomic<bool>> m_stop;
    QFutureWatcher<Reconcile::RuleSearchResult> *m_watcher;
};
