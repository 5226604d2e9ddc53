/*
 * Holds a bank statement against the contract's schedule and shows, prints and exports the
 * differences. The statement comes from the text box or from a file and is kept in m_statement;
 * reconcile() compares it with the schedule ContractPlanner gives, and show() keeps the outcome in
 * m_reconciliation and fills the summary and the grid. Taking the loan and finding rules both read
 * the statement first, then change the plan through ContractPlanner and compare again. Printing
 * and exporting work from the last m_reconciliation and m_rules, so they refuse until a comparison
 * exists.
 */
#include "ReconcilePage.h"

#include "ContractPlanner.h"
#include "DisplayText.h"
#include "ErrorReporting.h"
#include "Fonts.h"
#include "MessageBoxes.h"
#include "ReconcileReport.h"
#include "ReconcileTable.h"
#include "ReportPages.h"
#include "RuleSearch.h"
#include "SaveFileDialog.h"
#include "ScheduleExporter.h"
#include "StatementLoan.h"
#include "StatementReader.h"
#include "StringGrid.h"

#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <filesystem>

namespace {

// Heads the printed and exported tables; the table on screen is made with an empty title.
const QString Title = QStringLiteral("中国Zelvane银行按揭贷款对账结果");

// Adds the button at the right end of `row`, so the order of the calls is the order on screen.
// `parent` owns it.
QPushButton *Button(const QString &text, QWidget *parent, QHBoxLayout *row)
{
    auto *button = new QPushButton(text, parent);
    row->addWidget(button);
    return button;
}

} // namespace

ReconcilePage::ReconcilePage(ContractPlanner *contract, QWidget *parent)
    : QWidget(parent), m_contract(contract)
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
    findRulesButton = Button(QStringLiteral("识别规则"), this, buttons);
    printButton = Button(QStringLiteral("打印对账"), this, buttons);
    exportButton = Button(QStringLiteral("导出对账…"), this, buttons);
    buttons->addStretch();
    layout->addLayout(buttons);

    summary = new QLabel(this);
    summary->setWordWrap(true);
    summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(summary);
    rules = new QLabel(this);
    rules->setWordWrap(true);
    rules->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(rules);

    grid = new StringGrid(this);
    grid->setObjectName(QStringLiteral("ReconcileGrid"));
    grid->setFont(SongFont(16));
    grid->setDefaultRowHeight(24);
    // An empty result gives the grid its header row before any statement is read. It also sets
    // m_reconciliation and the summary, so both are cleared straight after; otherwise printing and
    // exporting would take the empty table for a real result.
    show(Reconcile::Reconciliation{});
    m_reconciliation.reset();
    summary->clear();
    // One width for each grid column; the loop's bound must equal the number of entries here.
    const int widths[] = {130, 70, 90, 90, 90, 90, 90, 90, 110, 110, 160};
    for (int column = 0; column < 11; ++column)
        grid->setColWidth(column, widths[column]);
    layout->addWidget(grid, 1);

    // Wraps a member function that returns nothing so that it runs inside ErrorReporting::run. The
    // three buttons that work with files or the printer use it; the other three call methods that
    // put their problem in the summary line, so their return value is dropped.
    const auto run = [this](auto step) {
        return [this, step] { ErrorReporting::run([this, step] { (this->*step)(); }); };
    };
    connect(openButton, &QPushButton::clicked, this, run(&ReconcilePage::openFile));
    connect(reconcileButton, &QPushButton::clicked, this, [this] { reconcile(); });
    connect(takeLoanButton, &QPushButton::clicked, this, [this] { takeLoan(); });
    connect(findRulesButton, &QPushButton::clicked, this, [this] { findRules(); });
    connect(printButton, &QPushButton::clicked, this, run(&ReconcilePage::printClicked));
    connect(exportButton, &QPushButton::clicked, this, run(&ReconcilePage::exportClicked));
}

// Brings m_statement up to date, or returns the reader's message. m_statement is replaced only
// after a successful reading, so callers must stop on a problem rather than go on with what it
// still holds.
std::optional<QString> ReconcilePage::readStatement()
{
    emit contractBasisWanted();
    // A statement opened from a file stands until the clerk pastes another
    // into the emptied box.
    if (m_statementFromFile && statementText->toPlainText().trimmed().isEmpty())
        return std::nullopt;
    // Text in the box takes over from the file, even if it then turns out to be unreadable.
    m_statementFromFile = false;
    const Reconcile::StatementReading reading =
        Reconcile::readStatementText(statementText->toPlainText().toStdString());
    if (!reading.statement)
        return QString::fromStdString(reading.message);
    m_statement = *reading.statement;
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
    const Contract::Schedule *schedule = m_contract->statementSchedule();
    if (!schedule)
        return refuse(QStringLiteral("请先输入能够试算的商业贷款，再对账！"));
    // Rules found earlier belong to the earlier comparison, so they go from the label and from
    // what is printed. findRules() therefore sets its own only after calling this method.
    m_rules.clear();
    rules->clear();
    show(Reconcile::reconcile(*m_statement, *schedule));
    return std::nullopt;
}

// Works from the statement already held and doesn't read the box again, so text still being typed
// there has no effect. The rules found stay listed.
void ReconcilePage::planChanged()
{
    // A reconciliation on screen follows the plan, as the schedule does.
    if (m_reconciliation && m_statement) {
        if (const Contract::Schedule *schedule = m_contract->statementSchedule())
            show(Reconcile::reconcile(*m_statement, *schedule));
    }
}

std::optional<QString> ReconcilePage::takeLoan()
{
    if (std::optional<QString> problem = readStatement()) {
        summary->setText(*problem);
        return problem;
    }
    // Without a usable plan a default Loan is the starting point, so a statement can supply a loan
    // before one has been entered.
    Contract::Loan loan;
    if (const std::optional<Reconcile::LoanPlan> plan = m_contract->statementPlan())
        loan = plan->loan;
    m_contract->takeLoanFrom(Reconcile::loanFromStatement(*m_statement, loan));
    // Compares with the loan just taken; if the planner can't make a schedule from it, the refusal
    // comes back from here.
    return reconcile();
}

// Reconciles first, which reads the statement and makes sure there is a schedule, then searches
// from the current plan. A search that reports a problem returns before applyRules, leaving the
// plan as it was.
std::optional<QString> ReconcilePage::findRules()
{
    if (std::optional<QString> problem = reconcile())
        return problem;
    const std::optional<Reconcile::LoanPlan> plan = m_contract->statementPlan();
    if (!plan)
        return QString();
    const Reconcile::RuleSearchResult found = Reconcile::findRules(*plan, *m_statement);
    if (!found.problem.empty()) {
        summary->setText(QString::fromStdString(found.problem));
        return summary->text();
    }
    // Applied whether or not the statement was fully reproduced; `found.reproduced` only decides
    // the wording below.
    m_contract->applyRules(found.plan);
    QStringList lines;
    for (const std::string &choice : found.choices)
        lines << QString::fromStdString(choice);
    // No choices means the defaults were enough. The line is still added, so that the label, the
    // printout and the export have something to say.
    if (lines.isEmpty())
        lines << QStringLiteral("按合同的默认规则即可");
    m_rules = lines;
    rules->setText((found.reproduced ? QStringLiteral("识别出的规则（已用于方案）：")
                                     : QStringLiteral("没有规则能完全复现账单，最接近的是：")) +
                   lines.join(QStringLiteral("；")));
    // The plan now carries the choices; show it against the statement.
    if (const Contract::Schedule *schedule = m_contract->statementSchedule())
        show(Reconcile::reconcile(*m_statement, *schedule));
    return std::nullopt;
}

// Every comparison reaches the screen through here. It replaces m_reconciliation, the summary, the
// cells and the marks together, so they describe the same result.
void ReconcilePage::show(const Reconcile::Reconciliation &reconciliation)
{
    m_reconciliation = reconciliation;
    summary->setText(QString::fromStdString(reconciliation.summary));
    const ScheduleTable table =
        MakeReconcileTable({}, {}, reconciliation, LocaleDecimalSeparator());
    const int columns = int(table.header.size());
    // One row more than the data, for the header: 3 compared rows make 4 grid rows.
    grid->setCells(columns, int(table.rows.size()) + 1, GridTexts(table, false));
    QList<QPoint> marked;
    for (std::size_t r = 0; r < reconciliation.rows.size(); ++r) {
        const Reconcile::ReconciledRow &row = reconciliation.rows[r];
        if (row.agrees)
            continue;
        // Row 0 is the header, so reconciliation row 2 is grid row 3. QPoint holds the column
        // first: with 11 columns, that row's last cell is (10, 3).
        const int gridRow = int(r) + 1;
        marked << QPoint(columns - 1, gridRow);
        for (std::size_t f = 0; f < Reconcile::FieldCount; ++f) {
            // A row found on one side only has all its fields marked in both columns. Otherwise a
            // field is marked only if its difference is known and not zero; an absent difference
            // leaves it plain.
            if (!row.bankRow || !row.contractRow || (row.difference[f] && *row.difference[f])) {
                marked << QPoint(ReconcileBankColumn(Reconcile::Field(f)), gridRow)
                       << QPoint(ReconcileContractColumn(Reconcile::Field(f)), gridRow);
            }
        }
    }
    grid->setMarkedCells(marked);
}

void ReconcilePage::openFile()
{
    QFileDialog dialog(this, QStringLiteral("打开还款明细"), SaveFileDialog::startFolder());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({QStringLiteral("还款明细 (*.csv *.txt *.xls *.xlsx *.pdf)"),
                           QStringLiteral("所有文件 (*)")});
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().constFirst();
    const Reconcile::StatementReading reading =
        Reconcile::readStatementFile(std::filesystem::path(path.toStdString()));
    // An unreadable file leaves the statement, the box and the result on screen as they were.
    if (!reading.statement) {
        ShowErrorBox(this, QStringLiteral("无法读取“%1”：%2")
                               .arg(QDir::toNativeSeparators(path),
                                    QString::fromStdString(reading.message)));
        return;
    }
    emit contractBasisWanted();
    m_statement = *reading.statement;
    // The flag and the emptied box go together: readStatement() keeps the file's statement only
    // while both hold. They are set before the schedule is asked for, so after a refusal the clerk
    // can complete the loan and press 对账 without opening the file again.
    m_statementFromFile = true;
    statementText->clear();
    const Contract::Schedule *schedule = m_contract->statementSchedule();
    if (!schedule) {
        summary->setText(QStringLiteral("请先输入能够试算的商业贷款，再对账！"));
        return;
    }
    show(Reconcile::reconcile(*m_statement, *schedule));
}

// Needs a result in m_reconciliation, which it dereferences unchecked; both callers test for one
// first.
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
    // The content is the same for every format, so the argument is ignored. The callback relies on
    // the check above for m_reconciliation.
    ScheduleExporter::exportTo(this, suggested, [this](ScheduleExporter::Format) {
        std::vector<TableInput> inputs;
        // Each rule becomes an input line of the table, with the rule as its label and an empty
        // text cell as its value.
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
