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
#include <QShortcut>
#include <QVBoxLayout>

#include <filesystem>

namespace {

const QString Title = QStringLiteral("中国Zelvane银行按揭贷款对账结果");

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
                       "或点“打开文件…”读取 CSV、TXT 或 XLS 文件。"));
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
    printButton = Button(QStringLiteral("打印对账"), this, buttons);
    exportButton = Button(QStringLiteral("导出对账…"), this, buttons);
    buttons->addStretch();
    layout->addLayout(buttons);

    start = new QLabel(this);
    start->setWordWrap(true);
    start->hide();
    layout->addWidget(start);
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
    show(Reconcile::Reconciliation{});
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
    connect(printButton, &QPushButton::clicked, this, run(&ReconcilePage::printClicked));
    connect(exportButton, &QPushButton::clicked, this, run(&ReconcilePage::exportClicked));
}

std::optional<QString> ReconcilePage::readStatement()
{
    emit contractBasisWanted();
    // A statement opened from a file stands until the clerk pastes another
    // into the emptied box.
    if (m_statementFromFile && statementText->toPlainText().trimmed().isEmpty())
        return std::nullopt;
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
    // A start belongs to the statement whose first row gave it.
    if (m_start && (m_statement->rows.empty() || m_statement->rows.front().date != m_start->date)) {
        m_start.reset();
        showStart();
    }
    const Contract::Schedule *schedule = m_contract->statementSchedule();
    if (!schedule)
        return refuse(QStringLiteral("请先输入能够试算的商业贷款，再对账！"));
    m_rules.clear();
    rules->clear();
    show(Reconcile::reconcile(*m_statement, *schedule));
    return std::nullopt;
}

void ReconcilePage::planChanged()
{
    // A reconciliation on screen follows the plan, as the schedule does; a
    // plan refused has none until it is corrected.
    showStart();
    if (m_statement && (m_reconciliation || m_waitingForPlan)) {
        const Contract::Schedule *schedule = m_contract->statementSchedule();
        m_waitingForPlan = !schedule;
        if (schedule) {
            show(Reconcile::reconcile(*m_statement, *schedule));
            return;
        }
        show(Reconcile::Reconciliation{});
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
            contractBalance = QString::fromStdString(Reconcile::centsText(owed));
    }
    start->setText(
        QStringLiteral("账单从第%1期（%2）开始，剩余%3期；期初余额：银行 %4／合同 %5。"
                       "贷款仍按方案，对账从这一行起。")
            .arg(m_start->period)
            .arg(QString::fromStdString(Contract::chineseDate(m_start->date)))
            .arg(m_start->periodsLeft)
            .arg(QString::fromStdString(Reconcile::centsText(m_start->balance)), contractBalance));
}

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
    m_contract->applyRules(found.plan);
    QStringList lines;
    for (const std::string &choice : found.choices)
        lines << QString::fromStdString(choice);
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

void ReconcilePage::show(const Reconcile::Reconciliation &reconciliation)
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
}

void ReconcilePage::openFile()
{
    QFileDialog dialog(this, QStringLiteral("打开还款明细"), SaveFileDialog::startFolder());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(
        {QStringLiteral("还款明细 (*.csv *.txt *.xls)"), QStringLiteral("所有文件 (*)")});
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().constFirst();
    const Reconcile::StatementReading reading =
        Reconcile::readStatementFile(std::filesystem::path(path.toStdString()));
    if (!reading.statement) {
        ShowErrorBox(this, QStringLiteral("无法读取“%1”：%2")
                               .arg(QDir::toNativeSeparators(path),
                                    QString::fromStdString(reading.message)));
        return;
    }
    emit contractBasisWanted();
    m_statement = *reading.statement;
    m_statementFromFile = true;
    statementText->clear();
    const Contract::Schedule *schedule = m_contract->statementSchedule();
    if (!schedule) {
        summary->setText(QStringLiteral("请先输入能够试算的商业贷款，再对账！"));
        return;
    }
    show(Reconcile::reconcile(*m_statement, *schedule));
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
