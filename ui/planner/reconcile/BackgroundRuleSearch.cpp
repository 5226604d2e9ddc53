/*
 * Runs Reconcile::findRules through QtConcurrent::run, with a watcher that passes on its end as
 * finished() and a shared flag that asks it to stop.
 */
#include "planner/reconcile/BackgroundRuleSearch.h"

#include <QtConcurrent/QtConcurrentRun>

BackgroundRuleSearch::BackgroundRuleSearch(QObject *parent)
    : QObject(parent), m_watcher(new QFutureWatcher<Reconcile::RuleSearchResult>(this))
{
    connect(m_watcher, &QFutureWatcherBase::finished, this, &BackgroundRuleSearch::finished);
}

BackgroundRuleSearch::~BackgroundRuleSearch()
{
    stop();
    m_watcher->waitForFinished();
}

void BackgroundRuleSearch::start(const Reconcile::LoanPlan &plan,
                                 const Reconcile::BankStatement &statement)
{
    // Each search gets a flag of its own, which the task keeps alive; a stop asked of an earlier
    // search cannot end this one.
    m_stop = std::make_shared<std::atomic<bool>>(false);
    m_watcher->setFuture(QtConcurrent::run([plan, statement, stop = m_stop] {
        return Reconcile::findRules(plan, statement, [&stop] { return stop->load(); });
    }));
}

void BackgroundRuleSearch::stop()
{
    if (m_stop)
        m_stop->store(true);
}

Reconcile::RuleSearchResult BackgroundRuleSearch::result() const
{
    return m_watcher->result();
}
