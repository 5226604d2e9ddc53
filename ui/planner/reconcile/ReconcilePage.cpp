#include "planner/reconcile/ReconcilePage.h"

#include "BackgroundWait.h"
#include "DisplayText.h"
#include "ErrorReporting.h"
#include "Fonts.h"
#include "MessageBoxes.h"
#include "ReportPages.h"
#include "SaveFileDialog.h"
#include "ScheduleExporter.h"
#include "StringGrid.h"
#include "planner/contract/ContractPlanner.h"
#include "planner/reconcile/ReconcileReport.h"
#include "reconcile/ReconcileTable.h"
#include "reconcile/RuleChoices.h"
#include "reconcile/StatementLoan.h"
#include "reconcile/StatementText.h"
#include "statement/StatementReader.h"

#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <chrono>
#include <filesystem>
#include <future>
#include <thread>

namespace {

const QString Title = QStringLiteral("中国Zelvane银行按揭贷款对账结果");

QPushButton *Button(const QString &text, QWidget *parent, QHBoxLayout *row)
{
    auto *button = new QPushButton(text, parent);
    row->addWidget(button);
    return button;
}

// A line of its own that takes no room while it says nothing.
void ShowLine(QLabel *line, const QString &text)
{
    line->setText(text);
    line->setVisible(!text.isEmpty());
}

QString Joined(const std::vector<std::string> &lines, const QString &none)
{
    QStringList texts;
    for (const std::string &line : lines)
        texts << QString::fromStdString(line);
    return texts.isEmpty() ? none : texts.join(QStringLiteral("；"));
}

} // namespace

ReconcilePage::ReconcilePage(ContractPlanner *contract, QWidget *parent)
    : QWidget(parent), m_contract(contract),
      m_search(new QFutureWatcher<Reconcile::RuleSearchResult>(this))
{
    auto *layout = new QVBoxLayout(this);
    statementText = new QPlainTextEdit(this);
    statementText->setPlaceholderText(
        QStringLiteral("把银行的还款明细粘贴到这里（网页、手机银行或表格复制的文字均可），"
                       "或点“打开文件…”读取 CSV、TXT、XLS、XLSX 或 PDF 文件。"));
    statementText->setMaximumHeight(140);
    layout->addWidget(statementText);

    auto *buttons = new QHBoxLayout;
    openButton = Button(QStringLiteral("打开文件…"), this, buttons);
    reconcileButton = Button(QStringLiteral("对账"), this, buttons);
    takeLoanButton = Button(QStringLiteral("取首行参数"), this, buttons);
    undoTakeButton = Button(QStringLiteral("撤销"), this, buttons);
    undoTakeButton->setToolTip(QStringLiteral("撤销取首行参数，方案恢复原样（Ctrl+Z）"));
    undoTakeButton->setEnabled(false);
    findRulesButton = Button(QStringLiteral("识别规则"), this, buttons);
    stopRulesButton = Button(QStringLiteral("停止识别"), this, buttons);
    stopRulesButton->setEnabled(false);
    applyClosestButton = Button(QStringLiteral("采用最接近的规则"), this, buttons);
    applyClosestButton->setVisible(false);
    printButton = Button(QStringLiteral("打印对账"), this, buttons);
    exportButton = Button(QStringLiteral("导出对账…"), this, buttons);
    buttons->addStretch();
    layout->addLayout(buttons);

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
    ShowLine(rules, {});
    ShowLine(source, {});

    grid = new StringGrid(this);
    grid->setObjectName(QStringLiteral("ReconcileGrid"));
    grid->setFont(SongFont(16));
    grid->setDefaultRowHeight(24);
    showReconciliation(Reconcile::Reconciliation{});
    m_reconciliation.reset();
    summary->clear();
    const int widths[] = {130, 70, 90, 90, 90, 90, 90, 90, 110, 110, 160};
    for (int column = 0; column < 11; ++column)
        grid->setColWidth(column, widths[column]);
    layout->addWidget(grid, 1);

    const auto run = [this](auto step) {
        return [this, step] { ErrorReporting::run([this, step] { (this->*step)(); }); };
    };
    connect(openButton, &QPushButton::clicked, this, run(&ReconcilePage::openFile));
    connect(reconcileButton, &QPushButton::clicked, this, [this] { reconcile(); });
    connect(takeLoanButton, &QPushButton::clicked, this, [this] { takeLoan(); });
    connect(undoTakeButton, &QPushButton::clicked, this, [this] { undoTake(); });
    // In the statement's box Ctrl+Z undoes the typing, as in any text box.
    auto *undo = new QShortcut(QKeySequence::Undo, this);
    undo->setContext(Qt::WidgetWithChildrenShortcut);
    connect(undo, &QShortcut::activated, this, [this] {
        if (m_taken)
            undoTake();
    });
    connect(findRulesButton, &QPushButton::clicked, this, [this] { findRules(); });
    connect(stopRulesButton, &QPushButton::clicked, this, [this] {
        if (m_stopSearch)
            m_stopSearch->store(true);
    });
    connect(applyClosestButton, &QPushButton::clicked, this, run(&ReconcilePage::applyClosest));
    connect(m_search, &QFutureWatcherBase::finished, this, run(&ReconcilePage::rulesFound));
    connect(printButton, &QPushButton::clicked, this, run(&ReconcilePage::printClicked));
    connect(exportButton, &QPushButton::clicked, this, run(&ReconcilePage::exportClicked));
}

ReconcilePage::~ReconcilePage()
{
    // The search holds copies of the plan and the statement, and stops at
    // its next schedule once asked.
    if (m_stopSearch)
        m_stopSearch->store(true);
    m_search->waitForFinished();
}

bool ReconcilePage::searchingRules() const
{
    return m_searching;
}

// Nothing on screen may stand for a statement that is no longer the one
// read: the grid, the summary, the rules and the offer go together.
void ReconcilePage::clearResults()
{
    ++m_generation;
    m_statement.reset();
    m_fileText.reset();
    showReconciliation(Reconcile::Reconciliation{});
    m_reconciliation.reset();
    summary->clear();
    m_rules.clear();
    ShowLine(rules, {});
    ShowLine(source, {});
    m_closest.reset();
    applyClosestButton->setVisible(false);
}

std::optional<QString> ReconcilePage::readStatement()
{
    emit contractBasisWanted();
    // A statement opened from a file stands while the box shows it as read.
    const QString text = statementText->toPlainText();
    if (m_statement && m_fileText && text == *m_fileText)
        return std::nullopt;
    const Reconcile::StatementReading reading = Reconcile::readStatementText(text.toStdString());
    if (!reading.statement) {
        clearResults();
        return QString::fromStdString(reading.message);
    }
    ++m_generation;
    m_statement = *reading.statement;
    m_fileText.reset();
    ShowLine(source,
             QStringLiteral("账单：粘贴的文字，共 %1 条记录").arg(m_statement->rows.size()));
    return std::nullopt;
}

std::optional<QString> ReconcilePage::reconcile()
{
    const auto refuse = [this](const QString &why) {
        summary->setText(why);
        return std::optional<QString>(why);
    };
    if (std::optional<QString> problem = readStatement())
        return refuse(*problem);
    // A start belongs to the statement whose first row gave it.
    if (m_start && (m_statement->rows.empty() || m_statement->rows.front().date != m_start->date)) {
        m_start.reset();
        showStart();
    }
    const Contract::Schedule *schedule = m_contract->statementSchedule();
    if (!schedule) {
        showReconciliation(Reconcile::Reconciliation{});
        m_reconciliation.reset();
        return refuse(QStringLiteral("请先输入能够试算的商业贷款，再对账！"));
    }
    m_rules.clear();
    ShowLine(rules, {});
    m_closest.reset();
    applyClosestButton->setVisible(false);
    showReconciliation(Reconcile::reconcile(*m_statement, *schedule));
    return std::nullopt;
}

void ReconcilePage::planChanged()
{
    ++m_generation;
    // A reconciliation on screen follows the plan, as the schedule does; a
    // plan refused has none until it is corrected.
    showStart();
    if (m_statement && (m_reconciliation || m_waitingForPlan)) {
        const Contract::Schedule *schedule = m_contract->statementSchedule();
        m_waitingForPlan = !schedule;
        if (schedule) {
            showReconciliation(Reconcile::reconcile(*m_statement, *schedule));
            return;
        }
        showReconciliation(Reconcile::Reconciliation{});
        m_reconciliation.reset();
        summary->setText(QStringLiteral("方案有误，未对账：请先改正方案！"));
    }
}

std::optional<QString> ReconcilePage::takeLoan()
{
    const auto refuse = [this](const QString &why) {
        summary->setText(why);
        return std::optional<QString>(why);
    };
    if (std::optional<QString> problem = readStatement())
        return refuse(*problem);
    const std::optional<Reconcile::LoanPlan> plan = m_contract->statementPlan();
    const Contract::Loan loan = plan ? plan->loan : Contract::Loan{};
    Reconcile::FirstRowReading first;
    first.periodOne = true; // without a plan to hold it against, the row is the loan's first
    if (plan)
        first = Reconcile::readFirstRow(*m_statement, loan);
    if (!first.problem.empty())
        return refuse(QString::fromStdString(first.problem));

    const Taken before{m_contract->takenFields(), {}, m_start};
    if (first.start) {
        m_start = first.start;
    } else {
        m_start.reset();
        m_contract->takeLoanFrom(Reconcile::loanFromStatement(*m_statement, loan));
        if (const std::optional<std::string> refused = m_contract->calculate()) {
            m_contract->restoreTakenFields(before.before);
            m_start = before.start;
            showStart();
            return refuse(
                QStringLiteral("取首行参数没有改动方案，因为改用账单首行的本金和首次还款日后：%1")
                    .arg(QString::fromStdString(*refused)));
        }
    }
    m_taken = before;
    m_taken->after = m_contract->takenFields();
    undoTakeButton->setEnabled(true);
    showStart();
    return reconcile();
}

std::optional<QString> ReconcilePage::undoTake()
{
    const auto refuse = [this](const QString &why) {
        summary->setText(why);
        return std::optional<QString>(why);
    };
    if (!m_taken)
        return refuse(QStringLiteral("没有可撤销的取首行参数。"));
    const Taken taken = *m_taken;
    m_taken.reset();
    undoTakeButton->setEnabled(false);
    if (m_contract->takenFields() != taken.after)
        return refuse(QStringLiteral("取首行参数之后本金或首次还款日又改过，无法撤销："
                                     "请直接修改这两项！"));
    m_start = taken.start;
    showStart();
    if (taken.before != taken.after)
        m_contract->restoreTakenFields(taken.before);
    if (m_reconciliation)
        return reconcile();
    return std::nullopt;
}

void ReconcilePage::showStart()
{
    start->setVisible(bool(m_start));
    if (!m_start)
        return;
    // The contract's balance on the same day: what it owes before that row.
    QString contractBalance = QStringLiteral("—");
    if (const Contract::Schedule *schedule = m_contract->statementSchedule()) {
        Contract::Cents owed = -1;
        for (const Contract::Posting &posting : schedule->rows) {
            if (posting.date >= m_start->date)
                break;
            owed = posting.balance;
        }
        if (owed >= 0)
            contractBalance = QString::fromStdString(CentsText(owed));
    }
    start->setText(QStringLiteral("账单从第%1期（%2）开始，剩余%3期；期初余额：银行 %4／合同 %5。"
                                  "贷款仍按方案，对账从这一行起。")
                       .arg(m_start->period)
                       .arg(QString::fromStdString(Contract::chineseDate(m_start->date)))
                       .arg(m_start->periodsLeft)
                       .arg(QString::fromStdString(CentsText(m_start->balance)), contractBalance));
}

std::optional<QString> ReconcilePage::findRules()
{
    if (searchingRules())
        return QString();
    if (std::optional<QString> problem = reconcile())
        return problem;
    const std::optional<Reconcile::LoanPlan> plan = m_contract->statementPlan();
    if (!plan)
        return QString();
    // The search runs on copies, off the window's thread, so the window
    // paints and the clerk may stop it.
    m_searching = true;
    m_searchGeneration = m_generation;
    m_stopSearch = std::make_shared<std::atomic<bool>>(false);
    findRulesButton->setEnabled(false);
    stopRulesButton->setEnabled(true);
    ShowLine(rules, QStringLiteral("正在识别规则……（可点“停止识别”）"));
    m_search->setFuture(
        QtConcurrent::run([plan = *plan, statement = *m_statement, stop = m_stopSearch] {
            return Reconcile::findRules(plan, statement, [&stop] { return stop->load(); });
        }));
    return std::nullopt;
}

void ReconcilePage::rulesFound()
{
    m_searching = false;
    findRulesButton->setEnabled(true);
    stopRulesButton->setEnabled(false);
    const Reconcile::RuleSearchResult found = m_search->result();
    emit rulesSearched();
    if (m_searchGeneration != m_generation) {
        ShowLine(rules, QStringLiteral("识别期间方案或账单有改动，结果未用：请重新点“识别规则”！"));
        return;
    }
    if (!found.problem.empty()) {
        ShowLine(rules, {});
        summary->setText(QString::fromStdString(found.problem));
        return;
    }
    const QString choices = Joined(found.choices, QStringLiteral("按合同的默认规则"));
    if (found.reproduced) {
        m_rules = {QStringLiteral("识别出的规则（已用于方案）：") + choices};
        m_contract->applyRules(found.plan);
        // The plan now carries the choices; show it against the statement.
        if (const Contract::Schedule *schedule = m_contract->statementSchedule())
            showReconciliation(Reconcile::reconcile(*m_statement, *schedule));
        ShowLine(rules, m_rules.constFirst());
        return;
    }
    // The plan stays as the clerk left it: the closest only on request,
    // and only where it agrees further than the plan does now.
    const std::optional<Reconcile::LoanPlan> plan = m_contract->statementPlan();
    const auto agreeingBefore = [](const Reconcile::Reconciliation &reconciliation) {
        return reconciliation.differing.empty() ? reconciliation.rows.size()
                                                : reconciliation.differing.front();
    };
    const bool same =
        plan && Reconcile::describeChoices(*plan) == Reconcile::describeChoices(found.plan);
    const bool closer = !same && m_reconciliation &&
                        agreeingBefore(found.reconciliation) > agreeingBefore(*m_reconciliation);
    QString text = QString::fromStdString(Reconcile::closestSummary(found)) +
                   QStringLiteral("。最接近的规则：") + choices;
    if (closer) {
        text += QStringLiteral("（未用于方案；要用时点“采用最接近的规则”）");
        m_closest = found;
        m_closestGeneration = m_generation;
    } else if (same) {
        text += QStringLiteral("，即方案现在的规则");
    } else {
        text += QStringLiteral("；方案现在的规则一致到同一行，未作改动");
    }
    m_rules = {text};
    ShowLine(rules, text);
    applyClosestButton->setVisible(closer);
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
    const Reconcile::RuleSearchResult closest = std::move(*m_closest);
    m_closest.reset();
    m_contract->applyRules(closest.plan);
    m_rules = {QStringLiteral("已采用最接近的规则：") +
               Joined(closest.choices, QStringLiteral("按合同的默认规则"))};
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
    grid->setCells(columns, int(table.rows.size()) + 1, GridTexts(table, false));
    QList<QPoint> marked;
    for (std::size_t r = 0; r < reconciliation.rows.size(); ++r) {
        const Reconcile::ReconciledRow &row = reconciliation.rows[r];
        if (row.agrees)
            continue;
        const int gridRow = int(r) + 1;
        marked << QPoint(columns - 1, gridRow);
        for (std::size_t f = 0; f < Reconcile::FieldCount; ++f) {
            if (!row.bankRow || !row.contractRow || (row.difference[f] && *row.difference[f])) {
                marked << QPoint(ReconcileBankColumn(Reconcile::Field(f)), gridRow)
                       << QPoint(ReconcileContractColumn(Reconcile::Field(f)), gridRow);
            }
        }
    }
    grid->setMarkedCells(marked);
    // The clerk's eye goes where the two first part.
    grid->clearSelection();
    if (!reconciliation.differing.empty()) {
        const QModelIndex first = grid->model()->index(int(reconciliation.differing.front()), 0);
        grid->setCurrentIndex(first);
        grid->selectRow(first.row());
        grid->scrollTo(first, QAbstractItemView::PositionAtCenter);
    }
}

bool ReconcilePage::readingFile() const
{
    return m_readingFile;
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
    QString path;
    {
        QFileDialog dialog(this, QStringLiteral("打开还款明细"), SaveFileDialog::startFolder());
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setNameFilters({QStringLiteral("还款明细 (*.csv *.txt *.xls *.xlsx *.pdf)"),
                               QStringLiteral("所有文件 (*)")});
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return;
        path = dialog.selectedFiles().constFirst();
    }
    std::optional<Reconcile::StatementReading> read = readPickedFile(path);
    if (!read)
        return;
    const Reconcile::StatementReading &reading = *read;
    if (!reading.statement) {
        // The earlier statement goes too: nothing on screen is the file's.
        clearResults();
        statementText->clear();
        const QString why =
            QStringLiteral("无法读取“%1”：%2")
                .arg(QDir::toNativeSeparators(path), QString::fromStdString(reading.message));
        summary->setText(why);
        ShowErrorBox(this, why);
        return;
    }
    emit contractBasisWanted();
    clearResults();
    m_statement = *reading.statement;
    // What was read, for the clerk to see (and to correct, which makes it
    // a pasted statement).
    m_fileText = QString::fromStdString(Reconcile::statementText(*m_statement));
    statementText->setPlainText(*m_fileText);
    ShowLine(source, QStringLiteral("账单文件：%1，共 %2 条记录")
                         .arg(QDir::toNativeSeparators(path))
                         .arg(m_statement->rows.size()));
    const Contract::Schedule *schedule = m_contract->statementSchedule();
    if (!schedule) {
        summary->setText(QStringLiteral("请先输入能够试算的商业贷款，再对账！"));
        return;
    }
    showReconciliation(Reconcile::reconcile(*m_statement, *schedule));
}

QStringList ReconcilePage::reportLines() const
{
    const ScheduleTable table =
        MakeReconcileTable(Title.toStdString(), {}, *m_reconciliation, LocaleDecimalSeparator());
    return ReconcileReportLines(table, m_rules);
}

void ReconcilePage::printClicked()
{
    if (!m_reconciliation) {
        ShowErrorBox(this, QStringLiteral("还没有对账结果：请先粘贴或打开账单，再点“对账”！"));
        return;
    }
    const QStringList lines = reportLines();
    if (AskConfirmation(this, QStringLiteral("打印机准备好了吗?")))
        PrintReportLines(lines, SongFont(16), QStringLiteral("Zelvane银行深圳分行按揭对账"));
}

void ReconcilePage::exportClicked()
{
    if (!m_reconciliation) {
        ShowErrorBox(this, QStringLiteral("还没有对账结果：请先粘贴或打开账单，再点“对账”！"));
        return;
    }
    const QString suggested = QStringLiteral("按揭对账-%1.xlsx")
                                  .arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    ScheduleExporter::exportTo(this, suggested, [this](ScheduleExporter::Format) {
        std::vector<TableInput> inputs;
        for (const QString &rule : m_rules)
            inputs.push_back({rule.toStdString(), TextCell({}), {}});
        return ScheduleExporter::Content{MakeReconcileTable(Title.toStdString(), std::move(inputs),
                                                            *m_reconciliation,
                                                            LocaleDecimalSeparator()),
                                         reportLines(),
                                         SongFont(16),
                                         QStringLiteral("Zelvane银行深圳分行按揭对账"),
                                         std::nullopt,
                                         std::nullopt};
    });
}
