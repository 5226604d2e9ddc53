#pragma once

#include "BankStatement.h"
#include "ContractPlanner.h"
#include "Reconciliation.h"
#include "StatementLoan.h"

#include <QWidget>

#include <optional>

class ContractPlanner;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class StringGrid;

// The "对账" tab: the customer's bank statement (pasted, or a file the clerk
// opens) laid beside 商业贷款 as the contract posts it, row by row, with the
// differences marked and summed up in one line; 识别规则 finds the choices
// under which the contract gives the statement and applies them to the plan.
// The result prints, exports and copies like the schedule.
class ReconcilePage : public QWidget
{
    Q_OBJECT

public:
    ReconcilePage(ContractPlanner *contract, QWidget *parent = nullptr);

    QPlainTextEdit *statementText;
    QPushButton *openButton;
    QPushButton *reconcileButton;
    QPushButton *takeLoanButton;
    QPushButton *undoTakeButton; // 撤销 the last 取首行参数, as Ctrl+Z does
    QPushButton *findRulesButton;
    QPushButton *printButton;
    QPushButton *exportButton;
    QLabel *start; // where a statement that begins mid-loan starts
    QLabel *summary;
    QLabel *rules;
    StringGrid *grid;

    // Reads the pasted statement and holds it against the plan; the problem
    // when either cannot be had, shown in the summary line too.
    std::optional<QString> reconcile();
    std::optional<QString> findRules();
    // 取首行参数: a first row of period 1 gives 商业贷款's principal and
    // 首次还款日 (never a plan that is refused); a later one leaves the loan
    // and starts the 对账 there, with the periods left and the balance.
    std::optional<QString> takeLoan();
    // Puts back the plan and the start as they were before it.
    std::optional<QString> undoTake();

    // The plan changed: hold the statement against it again.
    void planChanged();

signals:
    // The clerk asks for 按合同入账, which a statement is held against.
    void contractBasisWanted();

private:
    std::optional<QString> readStatement();
    void show(const Reconcile::Reconciliation &reconciliation);
    void openFile();
    void printClicked();
    void exportClicked();
    QStringList reportLines() const;

    void showStart();

    ContractPlanner *m_contract;
    std::optional<Reconcile::StatementStart> m_start;
    struct Taken
    {
        ContractPlanner::TakenFields before, after;
        std::optional<Reconcile::StatementStart> start;
    };
    std::optional<Taken> m_taken; // what 撤销 puts back
    std::optional<Reconcile::BankStatement> m_statement;
    bool m_statementFromFile = false; // m_statement is a file's, the box left empty
    std::optional<Reconcile::Reconciliation> m_reconciliation;
    bool m_waitingForPlan = false; // held against a plan since refused
    QStringList m_rules;
};
