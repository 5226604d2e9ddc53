/*
 * Holds a bank statement against the planner's loan and shows the two row by row in a grid. Pasted
 * text or a picked file becomes m_statement; it is compared with the planner's schedule, and
 * showReconciliation() puts the result on screen and into m_reconciliation, which printing and
 * exporting use. The statement's first row can also give the plan its loan or a start, with one
 * step of undo. A rule search runs in the background meanwhile; m_generation rises as the
 * statement or the plan changes, and so tells whether the search's answer still fits.
 */
#include "planner/reconcile/ReconcilePage.h"

#include "DisplayText.h"
#include "ErrorReporting.h"
#include "Fonts.h"
#include "MessageBoxes.h"
#include "StringGrid.h"
#include "planner/contract/ContractPlanner.h"
#include "planner/reconcile/BackgroundRuleSearch.h"
#include "planner/reconcile/ReconcileButtons.h"
#include "planner/reconcile/ReconcileOutput.h"
#include "planner/reconcile/ReconcileTexts.h"
#include "planner/reconcile/StatementFileDialog.h"
#include "reconcile/ReconcileTable.h"
#include "reconcile/StatementLoan.h"
#include "reconcile/StatementText.h"
#include "statement/StatementReader.h"

#include <QDate>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include <filesystem>
#include <utility>

namespace {

// A line of its own that takes no room while it says nothing.
void ShowLine(QLabel *line, const QString &text)
{
    line->setText(text);
    line->setVisible(!text.isEmpty());
}

} // namespace

ReconcilePage::ReconcilePage(ContractPlanner *contract, QWidget *parent)
    : QWidget(parent), m_contract(contract), m_search(new BackgroundRuleSearch(this))
{
    auto *layout = new QVBoxLayout(this);
    statementText = new QPlainTextEdit(this);
    statementText->setPlaceholderText(
        QStringLiteral("把银行的还款明细粘贴到这里（网页、手机银行或表格复制的文字均可），"
                       "或点“打开文件…”读取 CSV、TXT、XLS、XLSX 或 PDF 文件。"));
    statementText->setMaximumHeight(140);
    layout->addWidget(statementText);
    layout->addWidget(buildButtons());

    start = new QLabel(this);
    start->setWordWrap(true);
    start->hide();
    layout->addWidget(start);
    const auto label = [this, layout] {
        auto *line = new QLabel(this);
        line->setWordWrap(true);
        line->setTextInteractionFlags(Qt::TextSelectableByMouse);
        layout->addWidget(line);
        return line;
    };
    summary = label();
    rules = label();
    source = label();
    contractLoan = label();
    ShowLine(rules, {});
    ShowLine(source, {});
    ShowLine(contractLoan, {});
    layout->addWidget(buildGrid(), 1);
    connectButtons();
}

QWidget *ReconcilePage::buildButtons()
{
    // The page only keeps pointers to the buttons; they are children of the ReconcileButtons
    // widget and go with it.
    auto *buttons = new ReconcileButtons(this);
    openButton = buttons->open;
    reconcileButton = buttons->reconcile;
    takeLoanButton = buttons->takeLoan;
    undoTakeButton = buttons->undoTake;
    findRulesButton = buttons->findRules;
    stopRulesButton = buttons->stopRules;
    applyClosestButton = buttons->applyClosest;
    printButton = buttons->print;
    exportButton = buttons->exportAs;
    return buttons;
}

QWidget *ReconcilePage::buildGrid()
{
    grid = new StringGrid(this);
    grid->setObjectName(QStringLiteral("ReconcileGrid"));
    grid->setFont(SongFont(16));
    grid->setDefaultRowHeight(24);
    // This goes through showReconciliation(), which writes to the grid and to `summary`, so the
    // constructor must have made the labels before it calls buildGrid().
    clearGrid();
    summary->clear();
    const int widths[] = {130, 70, 90, 90, 90, 90, 90, 90, 110, 110, 160};
    for (int column = 0; column < 11; ++column)
        grid->setColWidth(column, widths[column]);
    return grid;
}

void ReconcilePage::connectButtons()
{
    // Makes a slot that calls the given member function through ErrorReporting::run.
    const auto run = [this](auto step) {
        return [this, step] { ErrorReporting::run([this, step] { (this->*step)(); }); };
    };
    connect(openButton, &QPushButton::clicked, this, run(&ReconcilePage::openFile));
    connect(reconcileButton, &QPushButton::clicked, this, [this] { reconcile(); });
    connect(takeLoanButton, &QPushButton::clicked, this, [this] { takeLoan(); });
    connect(undoTakeButton, &QPushButton::clicked, this, [this] { undoTake(); });
    // In the statement's box Ctrl+Z undoes the typing, as in any text box.
    auto *undo = new QShortcut(QKeySequence::Undo, this);
    // Works while the focus is in this page or a child of it, and leaves Ctrl+Z alone in the rest
    // of the window.
    undo->setContext(Qt::WidgetWithChildrenShortcut);
    connect(undo, &QShortcut::activated, this, [this] {
        // Without a take the key does nothing; undoTake() itself would put up an error box.
        if (m_taken)
            undoTake();
    });
    connect(findRulesButton, &QPushButton::clicked, this, [this] { findRules(); });
    connect(stopRulesButton, &QPushButton::clicked, m_search, &BackgroundRuleSearch::stop);
    connect(applyClosestButton, &QPushButton::clicked, this, run(&ReconcilePage::applyClosest));
    connect(m_search, &BackgroundRuleSearch::finished, this, run(&ReconcilePage::rulesFound));
    connect(printButton, &QPushButton::clicked, this, run(&ReconcilePage::printClicked));
    connect(exportButton, &QPushButton::clicked, this, run(&ReconcilePage::exportClicked));
}

ReconcilePage::~ReconcilePage() = default;

bool ReconcilePage::searchingRules() const
{
    return m_searching;
}

// Nothing on screen may stand for a statement that is no longer the one
// read: the grid, the summary, the rules and the offer go together.
void ReconcilePage::clearResults()
{
    // A search still running on the old statement then finds its answer out of date in
    // rulesFound().
    ++m_generation;
    m_statement.reset();
    m_fileText.reset();
    clearGrid();
    summary->clear();
    forgetRules();
    ShowLine(source, {});
}

// Shows the refusal in the summary and hands it back, so that a step can end with it in one
// statement.
std::optional<QString> ReconcilePage::refuse(const QString &why)
{
    summary->setText(why);
    return why;
}

std::optional<QString> ReconcilePage::readStatement()
{
    emit contractBasisWanted();
    // A statement opened from a file stands while the box shows it as read.
    const QString text = statementText->toPlainText();
    // m_fileText is what showFileRead() put in the box. While the two are equal, the statement
    // read from the file is used as it is; one changed character and the text is read anew as a
    // pasted one. Pasted text has no m_fileText, so it is read at each call.
    if (m_statement && m_fileText && text == *m_fileText)
        return std::nullopt;
    const Reconcile::StatementReading reading = Reconcile::readStatementText(text.toStdString());
    if (!reading.statement) {
        // The old results go before the caller shows the message, since clearResults() also
        // empties the summary.
        clearResults();
        return QString::fromStdString(reading.message);
    }
    // Each reading of pasted text counts as a new statement, even when the words are the same.
    ++m_generation;
    m_statement = *reading.statement;
    // Lets the next showReconciliation() go back to the top of the grid.
    m_statementNew = true;
    m_fileText.reset();
    ShowLine(source,
             QStringLiteral("账单：粘贴的文字，共 %1 条记录").arg(m_statement->rows.size()));
    return std::nullopt;
}

std::optional<QString> ReconcilePage::reconcile()
{
    if (std::optional<QString> problem = readStatement())
        return refuse(*problem);
    // A start belongs to the statement whose first row gave it.
    if (m_start && (m_statement->rows.empty() || m_statement->rows.front().date != m_start->date)) {
        // The date of the first row is the test, so another statement that begins on the same day
        // keeps the start.
        m_start.reset();
        showStart();
    }
    const Contract::Schedule *schedule = m_contract->statementSchedule();
    if (!schedule) {
        clearGrid();
        return refuse(QStringLiteral("请先输入能够试算的商业贷款，再对账！"));
    }
    // The rules found earlier, and an offer of the closest ones, belong to the comparison that is
    // now replaced.
    forgetRules();
    showReconciliation(Reconcile::reconcile(*m_statement, *schedule));
    return std::nullopt;
}

void ReconcilePage::applyToPlan(const Reconcile::LoanPlan &found)
{
    // While this is set, planChanged() leaves the rules on screen, because the change comes from
    // those very rules. It still raises m_generation.
    m_applyingRules = true;
    m_contract->applyRules(found);
    m_applyingRules = false;
}

// The grid's header only, and no reconciliation held.
void ReconcilePage::clearGrid()
{
    // Showing an empty reconciliation also stores it and writes its summary. Hence the reset
    // below, and hence callers set or clear the summary only after this call.
    showReconciliation(Reconcile::Reconciliation{});
    m_reconciliation.reset();
}

void ReconcilePage::forgetRules()
{
    // These lines are also what print and export put above the rows, so they must go together with
    // the label.
    m_rules.clear();
    ShowLine(rules, {});
    m_closest.reset();
    applyClosestButton->setVisible(false);
}

void ReconcilePage::planChanged()
{
    ++m_generation;
    // A search still running says so itself when it answers.
    if (!m_applyingRules && !m_searching)
        forgetRules();
    showPlanName();
    // A reconciliation on screen follows the plan, as the schedule does; a
    // plan refused has none until it is corrected.
    showStart();
    if (m_statement && (m_reconciliation || m_waitingForPlan)) {
        const Contract::Schedule *schedule = m_contract->statementSchedule();
        // Remembers that a comparison was lost to a faulty plan. Say the clerk reconciles and then
        // spoils the principal: clearGrid() empties m_reconciliation and this becomes true. When
        // the principal is corrected, the flag alone lets the branch be entered again, the
        // comparison comes back, and the flag is false once more.
        m_waitingForPlan = !schedule;
        if (schedule) {
            showReconciliation(Reconcile::reconcile(*m_statement, *schedule));
            return;
        }
        clearGrid();
        summary->setText(QStringLiteral("方案有误，未对账：请先改正方案！"));
    }
}

std::optional<QString> ReconcilePage::takeLoan()
{
    if (std::optional<QString> problem = readStatement())
        return refuse(*problem);
    const std::optional<Reconcile::LoanPlan> plan = m_contract->statementPlan();
    const Contract::Loan loan = plan ? plan->loan : Contract::Loan{};
    Reconcile::FirstRowReading first;
    first.periodOne = true; // without a plan to hold it against, the row is the loan's first
    // The first row can end in three ways: a problem, which is refused; a start, which is
    // remembered and leaves the plan's fields alone; or neither, and the loan is taken from the
    // statement into the plan.
    if (plan)
        first = Reconcile::readFirstRow(*m_statement, loan);
    if (!first.problem.empty())
        return refuse(QString::fromStdString(first.problem));

    // What an undo goes back to: the planner's fields and the start as they are before this take.
    // The middle part, `after`, is filled only once the take has worked.
    const Taken before{m_contract->takenFields(), {}, m_start};
    if (first.start) {
        m_start = first.start;
    } else {
        m_start.reset();
        m_contract->takeLoanFrom(Reconcile::loanFromStatement(*m_statement, loan));
        // The planner can judge the new loan only once its fields hold it, so a refusal has to put
        // back the old fields, and the start that was reset just above.
        if (const std::optional<std::string> refused = m_contract->calculate()) {
            m_contract->restoreTakenFields(before.before);
            m_start = before.start;
            showStart();
            return refuse(
                QStringLiteral("取首行参数没有改动方案，因为改用账单首行的本金和首次还款日后：%1")
                    .arg(QString::fromStdString(*refused)));
        }
    }
    // What changed nothing leaves 撤销 as it was: to the take before, if any.
    if (m_contract->takenFields() != before.before || m_start != before.start) {
        m_taken = before;
        // Kept so that undoTake() can tell whether the clerk has edited these fields since.
        m_taken->after = m_contract->takenFields();
        undoTakeButton->setEnabled(true);
    }
    showStart();
    return reconcile();
}

std::optional<QString> ReconcilePage::undoTake()
{
    // The summary stays the statement's against the plan as it is: what
    // cannot be undone is said apart.
    const auto cannot = [this](const QString &why) {
        ShowErrorBox(this, why);
        return std::optional<QString>(why);
    };
    if (!m_taken)
        return cannot(QStringLiteral("没有可撤销的取首行参数！"));
    // Copied and cleared first: a take can be undone once, and an undo refused below is used up as
    // well.
    const Taken taken = *m_taken;
    m_taken.reset();
    undoTakeButton->setEnabled(false);
    // If the take set a principal of 800000 and the clerk then typed 790000, the fields no longer
    // equal `after`. Putting back the old ones would lose that edit, so nothing is restored.
    if (m_contract->takenFields() != taken.after)
        return cannot(QStringLiteral("取首行参数之后本金或首次还款日又改过，无法撤销："
                                     "请直接修改这两项！"));
    m_start = taken.start;
    showStart();
    // A take that only set a start changed no field, and the planner is then left alone.
    if (taken.before != taken.after)
        m_contract->restoreTakenFields(taken.before);
    // With no comparison on screen there is nothing to bring up to date.
    if (m_reconciliation)
        return reconcile();
    return std::nullopt;
}

void ReconcilePage::setOtherBasisShown(bool shown)
{
    m_otherBasisShown = shown;
    showPlanName();
}

// Beside 按期试算's loan in the form, the grid's is named, so that it is not
// taken for that one.
void ReconcilePage::showPlanName()
{
    // The plan is named only while it gives a schedule; a faulty one leaves the line hidden.
    const std::optional<Reconcile::LoanPlan> held =
        m_contract->statementSchedule() ? m_contract->statementPlan() : std::nullopt;
    ShowLine(contractLoan, m_otherBasisShown && held ? ReconcileTexts::planText(*held) : QString());
}

void ReconcilePage::showStart()
{
    start->setVisible(bool(m_start));
    if (m_start)
        start->setText(ReconcileTexts::startText(*m_start, m_contract->statementSchedule()));
}

// Returns nothing once the search has begun, the refusal when reconcile() gave one, and an empty
// string when no search was begun and there is no message to show.
std::optional<QString> ReconcilePage::findRules()
{
    if (searchingRules())
        return QString();
    // Reads the box again and shows the comparison, so the search starts from the same statement
    // and plan as the grid.
    if (std::optional<QString> problem = reconcile())
        return problem;
    const std::optional<Reconcile::LoanPlan> plan = m_contract->statementPlan();
    if (!plan)
        return QString();
    m_searching = true;
    // Noted only after reconcile(), which may itself raise the generation by reading pasted text.
    m_searchGeneration = m_generation;
    findRulesButton->setEnabled(false);
    stopRulesButton->setEnabled(true);
    ShowLine(rules, QStringLiteral("正在识别规则……（可点“停止识别”）"));
    m_search->start(*plan, *m_statement);
    return std::nullopt;
}

void ReconcilePage::rulesFound()
{
    // A stopped search ends here too, for stop() only asks the task to finish and the watcher
    // still reports its end. The flag and the buttons are put back before any of the returns
    // below.
    m_searching = false;
    findRulesButton->setEnabled(true);
    stopRulesButton->setEnabled(false);
    const Reconcile::RuleSearchResult found = m_search->result();
    emit rulesSearched();
    // A search begun at generation 7 carries 7; if the clerk edits the plan meanwhile,
    // m_generation is 8 and the answer, worked out for the old plan, is dropped.
    if (m_searchGeneration != m_generation) {
        ShowLine(rules, QStringLiteral("识别期间方案或账单有改动，结果未用：请重新点“识别规则”！"));
        return;
    }
    if (!found.problem.empty()) {
        ShowLine(rules, {});
        summary->setText(QString::fromStdString(found.problem));
        return;
    }
    const QString choices = ReconcileTexts::choicesText(found);
    if (found.reproduced) {
        // Rules that reproduce the statement are applied at once, without asking.
        m_rules = {QStringLiteral("识别出的规则（已用于方案）：") + choices};
        applyToPlan(found.plan);
        // The plan now carries the choices; show it against the statement.
        if (const Contract::Schedule *schedule = m_contract->statementSchedule())
            showReconciliation(Reconcile::reconcile(*m_statement, *schedule));
        ShowLine(rules, m_rules.constFirst());
        return;
    }
    // The plan stays as the clerk left it: the closest only on request.
    bool offered = false;
    // closestText() writes the line and, through `offered`, decides whether the button to apply
    // these rules appears.
    const QString text =
        ReconcileTexts::closestText(found, m_contract->statementPlan(), m_reconciliation, offered);
    m_closest.reset();
    if (offered) {
        m_closest = found;
        // The offer holds only for this statement and this plan; applyClosest() compares the
        // number again before it changes anything.
        m_closestGeneration = m_generation;
    }
    m_rules = {text};
    ShowLine(rules, text);
    applyClosestButton->setVisible(offered);
}

void ReconcilePage::applyClosest()
{
    applyClosestButton->setVisible(false);
    if (!m_closest || m_closestGeneration != m_generation) {
        m_closest.reset();
        ShowErrorBox(
            this, QStringLiteral("方案或账单已改动，最接近的规则已不适用：请重新点“识别规则”！"));
        return;
    }
    // Taken out of the member before the plan changes, so the offer can be used only once.
    const Reconcile::RuleSearchResult closest = std::move(*m_closest);
    m_closest.reset();
    applyToPlan(closest.plan);
    m_rules = {QStringLiteral("已采用最接近的规则：") + ReconcileTexts::choicesText(closest)};
    ShowLine(rules, m_rules.constFirst());
    if (const Contract::Schedule *schedule = m_contract->statementSchedule())
        showReconciliation(Reconcile::reconcile(*m_statement, *schedule));
}

void ReconcilePage::showReconciliation(const Reconcile::Reconciliation &reconciliation)
{
    m_reconciliation = reconciliation;
    summary->setText(QString::fromStdString(reconciliation.summary));
    const ScheduleTable table =
        MakeReconcileTable({}, {}, reconciliation, LocaleDecimalSeparator());
    const int columns = int(table.header.size());
    // One row more than the table has, for the header.
    grid->setCells(columns, int(table.rows.size()) + 1, GridTexts(table, false));
    QList<QPoint> marked;
    for (std::size_t r = 0; r < reconciliation.rows.size(); ++r) {
        const Reconcile::ReconciledRow &row = reconciliation.rows[r];
        if (row.agrees)
            continue;
        // Grid row 0 is the header, so reconciliation row 0 is marked in grid row 1.
        const int gridRow = int(r) + 1;
        marked << QPoint(columns - 1, gridRow);
        for (std::size_t f = 0; f < Reconcile::FieldCount; ++f) {
            // When the bank or the contract has no such row, all of its fields are marked on both
            // sides. When both have it, only a field whose difference is present and not zero is:
            // a difference of 0 stays plain, one of 5 marks the bank's cell and the contract's.
            if (!row.bankRow || !row.contractRow || (row.difference[f] && *row.difference[f])) {
                marked << QPoint(ReconcileBankColumn(Reconcile::Field(f)), gridRow)
                       << QPoint(ReconcileContractColumn(Reconcile::Field(f)), gridRow);
            }
        }
    }
    grid->setMarkedCells(marked);
    // The clerk's eye goes where the two first part.
    grid->clearSelection();
    // Reads the flag and clears it in one step, so a later redraw of the same statement, as after
    // a change of plan, does not jump to the top.
    if (std::exchange(m_statementNew, false))
        grid->scrollToTop();
    if (!reconciliation.differing.empty()) {
        // The number of the first differing row goes to the model as it is, whereas the marked
        // cells above count the header and add one.
        const QModelIndex first = grid->model()->index(int(reconciliation.differing.front()), 0);
        grid->setCurrentIndex(first);
        grid->selectRow(first.row());
        grid->scrollTo(first, QAbstractItemView::PositionAtCenter);
    }
}

// Read on the window's thread, for the reading child is forked from here: a
// child forked while another thread holds a lock (the font library's, as the
// window paints) could wait on it until its time limit and report a sound
// file as too slow. The child's own limits bound the wait.
std::optional<Reconcile::StatementReading> ReconcilePage::readPickedFile(const QString &path)
{
    m_readingFile = true;
    Reconcile::StatementReading result = readFile(std::filesystem::path(path.toStdString()));
    m_readingFile = false;
    return result;
}

void ReconcilePage::openFile()
{
    if (m_readingFile)
        return; // one reading at a time
    const QString path = PickStatementFile(this);
    if (path.isEmpty())
        return;
    std::optional<Reconcile::StatementReading> read = readPickedFile(path);
    if (!read)
        return;
    if (!read->statement) {
        // The earlier statement goes too: nothing on screen is the file's.
        clearResults();
        statementText->clear();
        const QString why =
            QStringLiteral("无法读取“%1”：%2")
                .arg(QDir::toNativeSeparators(path), QString::fromStdString(read->message));
        // Comes after clearResults(), which would have emptied it.
        summary->setText(why);
        ShowErrorBox(this, why);
        return;
    }
    showFileRead(path, *read->statement);
}

void ReconcilePage::showFileRead(const QString &path, const Reconcile::BankStatement &statement)
{
    emit contractBasisWanted();
    // Must come before the statement is stored, since it resets m_statement and m_fileText along
    // with the old results.
    clearResults();
    m_statement = statement;
    m_statementNew = true;
    // What was read, for the clerk to see (and to correct, which makes it
    // a pasted statement).
    m_fileText = QString::fromStdString(Reconcile::statementText(*m_statement));
    // The box only shows the statement as text; m_statement remains what the file gave, and
    // readStatement() keeps it while this text is untouched.
    statementText->setPlainText(*m_fileText);
    ShowLine(source, QStringLiteral("账单文件：%1，共 %2 条记录")
                         .arg(QDir::toNativeSeparators(path))
                         .arg(m_statement->rows.size()));
    const Contract::Schedule *schedule = m_contract->statementSchedule();
    // The statement stays held, so once the plan is right 对账 works without opening the file again.
    if (!schedule) {
        summary->setText(QStringLiteral("请先输入能够试算的商业贷款，再对账！"));
        return;
    }
    showReconciliation(Reconcile::reconcile(*m_statement, *schedule));
}

void ReconcilePage::printClicked()
{
    // m_reconciliation may be empty here; the output functions check it and tell the clerk.
    PrintReconciliation(this, m_reconciliation, m_rules);
}

void ReconcilePage::exportClicked()
{
    ExportReconciliation(this, m_reconciliation, m_rules);
}
