#pragma once

#include "planner/contract/ContractPlanner.h"
#include "reconcile/Reconciliation.h"
#include "reconcile/RuleSearch.h"
#include "reconcile/StatementLoan.h"
#include "statement/BankStatement.h"
#include "statement/StatementReader.h"

#include <QWidget>

#include <filesystem>
#include <functional>
#include <optional>

class BackgroundRuleSearch;
class ContractPlanner;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class StringGrid;

// The "对账" tab: the customer's bank statement (pasted, or a file the clerk
// opens) laid beside 商业贷款 as the contract posts it, row by row, with the
// differences marked and summed up in one line; 识别规则 searches, in the
// background, for the choices under which the contract gives the statement
// and applies them only where every row then agrees; the closest otherwise
// only on the clerk's word. The result prints, exports and copies like the
// schedule.
class ReconcilePage : public QWidget
{
    Q_OBJECT

public:
    ReconcilePage(ContractPlanner *contract, QWidget *parent = nullptr);
    ~ReconcilePage() override;

    QPlainTextEdit *statementText;
    QPushButton *openButton;
    QPushButton *reconcileButton;
    QPushButton *takeLoanButton;
    QPushButton *undoTakeButton; // 撤销 the last 取首行参数, as Ctrl+Z does
    QPushButton *findRulesButton;
    QPushButton *stopRulesButton;
    QPushButton *applyClosestButton;
    QPushButton *printButton;
    QPushButton *exportButton;
    QLabel *start; // where a statement that begins mid-loan starts
    QLabel *summary;
    QLabel *rules;
    QLabel *source;       // the statement the grid shows: the file read, or the pasted text
    QLabel *contractLoan; // the 按合同入账 loan the grid holds, named while 按期试算 is shown
    StringGrid *grid;

    // How 打开文件… reads the file picked, on a thread of its own while the
    // window paints (tests slow it down to watch the wait).
    std::function<Reconcile::StatementReading(const std::filesystem::path &)> readFile =
        Reconcile::readStatementFile;
    bool readingFile() const { return m_readingFile; }

    // Reads the pasted statement and holds it against the plan; the problem
    // when either cannot be had, shown in the summary line too.
    std::optional<QString> reconcile();
    // Starts 识别规则; the problem when it cannot start. The answer comes
    // with rulesSearched().
    std::optional<QString> findRules();
    // 取首行参数: a first row of period 1 gives 商业贷款's principal and
    // 首次还款日 (never a plan that is refused); a later one leaves the loan
    // and starts the 对账 there, with the periods left and the balance.
    std::optional<QString> takeLoan();
    // Puts back the plan and the start as they were before it.
    std::optional<QString> undoTake();
    bool searchingRules() const;

    // The plan changed: hold the statement against it again.
    void planChanged();
    // The window shows the other 口径's loan (`shown`) or this page's.
    void setOtherBasisShown(bool shown);

signals:
    // The clerk asks for 按合同入账, which a statement is held against.
    void contractBasisWanted();
    // 识别规则 has answered (found, the closest, stopped, or set aside).
    void rulesSearched();

private:
    QWidget *buildButtons();
    QWidget *buildGrid();
    void connectButtons();
    std::optional<QString> readStatement();
    void clearResults();
    std::optional<QString> refuse(const QString &why);
    // A statement just read shows from its top, or at its first row that
    // differs; the same statement against a changed plan stays where it was
    // scrolled to unless a row differs.
    void showReconciliation(const Reconcile::Reconciliation &reconciliation);
    void rulesFound();
    void applyClosest();
    // Sets the rules found on the plan; the recalculation that follows
    // keeps the line that names them.
    void applyToPlan(const Reconcile::LoanPlan &found);
    // The line of a search on a plan since changed says nothing true.
    void forgetRules();
    void clearGrid();
    void openFile();
    std::optional<Reconcile::StatementReading> readPickedFile(const QString &path);
    void showFileRead(const QString &path, const Reconcile::BankStatement &statement);
    void printClicked();
    void exportClicked();

    void showStart();
    void showPlanName();

    ContractPlanner *m_contract;
    std::optional<Reconcile::StatementStart> m_start;
    struct Taken
    {
        ContractPlanner::TakenFields before, after;
        std::optional<Reconcile::StatementStart> start;
    };
    std::optional<Taken> m_taken; // what 撤销 puts back
    std::optional<Reconcile::BankStatement> m_statement;
    // The text shown for a statement read from a file: while the box holds
    // it unchanged, the file's statement stands.
    std::optional<QString> m_fileText;
    std::optional<Reconcile::Reconciliation> m_reconciliation;
    bool m_statementNew = false;   // read since it was last shown
    bool m_waitingForPlan = false; // held against a plan since refused
    QStringList m_rules;
    bool m_applyingRules = false;
    bool m_otherBasisShown = false;

    // Counts every change of the plan or the statement: a search's answer
    // is for the ones it started on.
    unsigned m_generation = 0;
    unsigned m_searchGeneration = 0;
    bool m_searching = false;   // from the click until its answer is shown
    bool m_readingFile = false; // from the file picked until its reading is shown
    BackgroundRuleSearch *m_search;
    std::optional<Reconcile::RuleSearchResult> m_closest; // offered, not applied
    unsigned m_closestGeneration = 0;
};
