#pragma once

#include "BankStatement.h"
#include "Reconciliation.h"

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
    QPushButton *findRulesButton;
    QPushButton *printButton;
    QPushButton *exportButton;
    QLabel *summary;
    QLabel *rules;
    StringGrid *grid;

    // Reads the pasted statement and holds it against the plan; the problem
    // when either cannot be had, shown in the summary line too.
    std::optional<QString> reconcile();
    std::optional<QString> findRules();
    std::optional<QString> takeLoan();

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

    ContractPlanner *m_contract;
    std::optional<Reconcile::BankStatement> m_statement;
    bool m_statementFromFile = false; // m_statement is a file's, the box left empty
    std::optional<Reconcile::Reconciliation> m_reconciliation;
    bool m_waitingForPlan = false; // held against a plan since refused
    QStringList m_rules;
};
