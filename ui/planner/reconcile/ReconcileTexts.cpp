/*
 * Builds the sentences shown for a reconciliation from the values passed in, keeping no state
 * between calls. The closest-rules text reuses the choices text and also decides, through its last
 * parameter, whether those rules may be offered. Missing values still give a full sentence, such
 * as a dash for an unknown balance.
 */
#include "planner/reconcile/ReconcileTexts.h"

#include "DisplayText.h"
#include "contract/ContractPlan.h"
#include "reconcile/RuleChoices.h"
#include "reconcile/StatementText.h"

#include <QStringList>

namespace ReconcileTexts {

QString choicesText(const Reconcile::RuleSearchResult &found)
{
    QStringList texts;
    for (const std::string &choice : found.choices)
        texts << QString::fromStdString(choice);
    return texts.isEmpty() ? QStringLiteral("按合同的默认规则") : texts.join(QStringLiteral("；"));
}

QString startText(const Reconcile::StatementStart &start, const Contract::Schedule *schedule)
{
    // The contract's balance on the same day: what it owes before that row.
    QString contractBalance = QStringLiteral("—");
    if (schedule) {
        // -1 means no posting comes before the start, which keeps the dash; a balance of 0 is
        // still printed.
        Contract::Cents owed = -1;
        // Relies on rows in date order. With postings on 20 May, 20 June and 20 July and a start
        // on 20 July, the June balance is taken, since a posting on the day itself is left out.
        for (const Contract::Posting &posting : schedule->rows) {
            if (posting.date >= start.date)
                break;
            owed = posting.balance;
        }
        if (owed >= 0)
            contractBalance = QString::fromStdString(CentsText(owed));
    }
    return QStringLiteral("账单从第%1期（%2）开始，剩余%3期；期初余额：银行 %4／合同 %5。"
                          "贷款仍按方案，对账从这一行起。")
        .arg(start.period)
        .arg(QString::fromStdString(Contract::chineseDate(start.date)))
        .arg(start.periodsLeft)
        .arg(QString::fromStdString(CentsText(start.balance)), contractBalance);
}

QString closestText(const Reconcile::RuleSearchResult &found,
                    const std::optional<Reconcile::LoanPlan> &plan,
                    const std::optional<Reconcile::Reconciliation> &now, bool &offered)
{
    // The index of the first differing row is also the number of rows agreeing before it: a first
    // difference at index 5 gives 5. This needs the lowest index at the front.
    const auto agreeingBefore = [](const Reconcile::Reconciliation &reconciliation) {
        return reconciliation.differing.empty() ? reconciliation.rows.size()
                                                : reconciliation.differing.front();
    };
    const bool same =
        plan && Reconcile::describeChoices(*plan) == Reconcile::describeChoices(found.plan);
    // Strictly more rows must agree: 8 against 5 is offered, 5 against 5 is not, nor is anything
    // without a current reconciliation.
    offered = !same && now && agreeingBefore(found.reconciliation) > agreeingBefore(*now);
    QString text = QString::fromStdString(Reconcile::closestSummary(found)) +
                   QStringLiteral("。最接近的规则：") + choicesText(found);
    if (offered)
        text += QStringLiteral("（未用于方案；要用时点“采用最接近的规则”）");
    else if (same)
        text += QStringLiteral("，即方案现在的规则");
    else
        text += QStringLiteral("；方案现在的规则一致到同一行，未作改动");
    return text;
}

QString planText(const Reconcile::LoanPlan &plan)
{
    const Contract::Loan &loan = plan.loan;
    QString rate;
    // A floating loan is named by its spread alone; its rate field is not read here.
    if (plan.floating) {
        rate = QStringLiteral("LPR加") +
               QString::fromStdString(ContractPlan::BasisPointsText(plan.floating->spread));
    } else {
        rate = QStringLiteral("年利率") + QString::fromStdString(ContractPlan::RateText(loan.rate));
    }
    return QStringLiteral("按合同入账的方案：%1 %2元，%3期，%4放款，%5")
        .arg(QString::fromStdString(ContractPlan::LoanName(0)),
             QString::fromStdString(CentsText(loan.principal, LocaleDecimalSeparator())),
             QString::number(loan.periods),
             QString::fromStdString(Contract::chineseDate(loan.disbursed)), rate);
}

} // namespace ReconcileTexts
