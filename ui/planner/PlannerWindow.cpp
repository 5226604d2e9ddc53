#include "PlannerWindow.h"

#include "DateTimePicker.h"
#include "DisplayText.h"
#include "DueDates.h"
#include "ErrorReporting.h"
#include "Fonts.h"
#include "LoanRules.h"
#include "MessageBoxes.h"
#include "PlanChart.h"
#include "PlanReport.h"
#include "PlanTable.h"
#include "ReportPages.h"
#include "ScheduleExporter.h"
#include "ScheduleReport.h"
#include "StringGrid.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

namespace {

using namespace RepaymentPlan;

const QString PrintTitle = QStringLiteral("Zelvane银行深圳分行按揭还款方案");
const QString ReportTitle = QStringLiteral("中国Zelvane银行按揭贷款还款方案");

enum AdjustmentChoice
{
    ShortenChoice,
    LowerChoice,
    PayOffChoice,
};

// A typed amount in the main window's grammar; NaN when it is not one, so
// that the engine's range check refuses it.
Extended Amount(const QString &typed)
{
    const std::optional<Extended> value = TypedNumber(typed);
    return value ? *value : std::numeric_limits<Extended>::quiet_NaN();
}

bool Blank(const QString &typed)
{
    return StrippedText(typed).isEmpty();
}

QString MethodName(int method)
{
    return QString::fromStdString(RepayMethodName(method));
}

QString Money(Extended amount)
{
    return MoneyCell(amount);
}

} // namespace

PlannerWindow::PlannerWindow(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("PlannerWindow"));
    setWindowTitle(QStringLiteral("方案试算"));
    // Closing the main window ends the program even while this one is open.
    setAttribute(Qt::WA_QuitOnClose, false);
    const QFont song = SongFont(16);
    setFont(song);

    // The loans and the term.
    auto *loans = new QGroupBox(QStringLiteral("贷款"), this);
    auto *form = new QFormLayout(loans);
    const auto amountRow = [&](const QString &label, QLineEdit *&edit, const QString &unit) {
        edit = new QLineEdit(loans);
        auto *row = new QHBoxLayout;
        row->addWidget(edit);
        row->addWidget(new QLabel(unit, loans));
        form->addRow(label, row);
    };
    amountRow(QStringLiteral("商业贷款本金："), commercialPrincipal, QStringLiteral("元"));
    amountRow(QStringLiteral("商业贷款年利率："), commercialRate, QStringLiteral("%"));
    amountRow(QStringLiteral("公积金贷款本金："), fundPrincipal, QStringLiteral("元"));
    amountRow(QStringLiteral("公积金贷款年利率："), fundRate, QStringLiteral("%"));
    fundPrincipal->setPlaceholderText(QStringLiteral("无"));
    startDate = new DateTimePicker(loans);
    form->addRow(QStringLiteral("起贷日："), startDate);
    periodCount = new QSpinBox(loans);
    periodCount->setRange(LoanRules::MinPeriods, LoanRules::MaxPeriods);
    form->addRow(QStringLiteral("贷款期数："), periodCount);
    repayMethod = new QComboBox(loans);
    repayMethod->addItems({MethodName(0), MethodName(1)});
    form->addRow(QStringLiteral("还款方式："), repayMethod);

    // The events.
    auto *eventBox = new QGroupBox(QStringLiteral("提前还款和利率调整"), this);
    auto *eventLayout = new QVBoxLayout(eventBox);
    events = new QTableWidget(0, 6, eventBox);
    events->setHorizontalHeaderLabels({QStringLiteral("类型"), QStringLiteral("贷款"),
                                       QStringLiteral("第几期后"), QStringLiteral("还款日期"),
                                       QStringLiteral("金额/新年利率"), QStringLiteral("方式")});
    events->verticalHeader()->hide();
    events->setSelectionBehavior(QAbstractItemView::SelectRows);
    events->setSelectionMode(QAbstractItemView::SingleSelection);
    events->setEditTriggers(QAbstractItemView::NoEditTriggers);
    const int eventWidths[] = {76, 104, 68, 124, 106, 96};
    for (int column = 0; column < 6; ++column)
        events->setColumnWidth(column, eventWidths[column]);
    events->horizontalHeader()->setStretchLastSection(true);
    eventLayout->addWidget(events);
    auto *eventButtons = new QHBoxLayout;
    addPrepaymentButton = new QPushButton(QStringLiteral("添加提前还款"), eventBox);
    addRateChangeButton = new QPushButton(QStringLiteral("添加利率调整"), eventBox);
    removeEventButton = new QPushButton(QStringLiteral("删除所选"), eventBox);
    eventButtons->addWidget(addPrepaymentButton);
    eventButtons->addWidget(addRateChangeButton);
    eventButtons->addWidget(removeEventButton);
    eventButtons->addStretch();
    eventLayout->addLayout(eventButtons);

    status = new QLabel(this);
    status->setWordWrap(true);
    // Room for two lines, so that nothing moves when a message comes or goes.
    status->setMinimumHeight(2 * status->fontMetrics().lineSpacing() + 4);
    status->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette warning = status->palette();
    warning.setColor(QPalette::WindowText, QColor(0xb0, 0x00, 0x00));
    status->setPalette(warning);

    auto *buttons = new QHBoxLayout;
    calculateButton = new QPushButton(QStringLiteral("试算"), this);
    printButton = new QPushButton(QStringLiteral("打印"), this);
    exportButton = new QPushButton(QStringLiteral("导出…"), this);
    closeButton = new QPushButton(QStringLiteral("关闭"), this);
    for (QPushButton *button : {calculateButton, printButton, exportButton, closeButton})
        buttons->addWidget(button);
    buttons->addStretch();

    auto *left = new QVBoxLayout;
    left->addWidget(loans);
    left->addWidget(eventBox, 1);
    left->addWidget(status);
    left->addLayout(buttons);

    // The results.
    tabs = new QTabWidget(this);
    auto *schedulePage = new QWidget(tabs);
    auto *scheduleLayout = new QVBoxLayout(schedulePage);
    scheduleView = new QComboBox(schedulePage);
    scheduleView->addItems(
        {QStringLiteral("合计"), QStringLiteral("商业贷款"), QStringLiteral("公积金贷款")});
    auto *viewRow = new QHBoxLayout;
    viewRow->addWidget(new QLabel(QStringLiteral("显示："), schedulePage));
    viewRow->addWidget(scheduleView);
    viewRow->addStretch();
    scheduleLayout->addLayout(viewRow);
    scheduleGrid = new StringGrid(schedulePage);
    scheduleGrid->setObjectName(QStringLiteral("PlanScheduleGrid"));
    scheduleGrid->setFont(song);
    scheduleGrid->setColCount(7);
    scheduleGrid->setRowCount(2);
    scheduleGrid->setDefaultRowHeight(24);
    const int widths[] = {50, 130, 100, 100, 100, 100, 120};
    for (int column = 0; column < 7; ++column)
        scheduleGrid->setColWidth(column, widths[column]);
    scheduleLayout->addWidget(scheduleGrid);
    tabs->addTab(schedulePage, QStringLiteral("还款计划"));

    chart = new PlanChart(tabs);
    tabs->addTab(chart, QStringLiteral("图表"));

    comparison = new StringGrid(tabs);
    comparison->setObjectName(QStringLiteral("PlanComparisonGrid"));
    comparison->setFont(song);
    comparison->setColCount(4);
    comparison->setDefaultRowHeight(24);
    comparison->setColWidth(0, 100);
    for (int column = 1; column < 4; ++column)
        comparison->setColWidth(column, 180);
    tabs->addTab(comparison, QStringLiteral("对比"));

    auto *layout = new QHBoxLayout(this);
    auto *leftPane = new QWidget(this);
    leftPane->setLayout(left);
    leftPane->setFixedWidth(650);
    layout->addWidget(leftPane);
    layout->addWidget(tabs, 1);
    resize(1360, 700);

    // Every change is recalculated at once.
    const auto changed = [this] {
        if (!m_filling)
            recalculate();
    };
    for (QLineEdit *edit : {commercialPrincipal, commercialRate, fundPrincipal, fundRate})
        connect(edit, &QLineEdit::textChanged, this, changed);
    connect(startDate, &QDateTimeEdit::dateChanged, this, changed);
    connect(periodCount, &QSpinBox::valueChanged, this, changed);
    connect(repayMethod, &QComboBox::currentIndexChanged, this, changed);
    connect(scheduleView, &QComboBox::currentIndexChanged, this, [this] { fillSchedule(); });
    connect(addPrepaymentButton, &QPushButton::clicked, this,
            [this] { addEvent(EventKind::Prepayment); });
    connect(addRateChangeButton, &QPushButton::clicked, this,
            [this] { addEvent(EventKind::RateChange); });
    connect(removeEventButton, &QPushButton::clicked, this, [this, changed] {
        const int row = events->currentRow();
        if (row < 0)
            return;
        events->removeRow(row);
        changed();
    });
    connect(calculateButton, &QPushButton::clicked, this,
            [this] { ErrorReporting::run([this] { calculateClicked(); }); });
    connect(printButton, &QPushButton::clicked, this,
            [this] { ErrorReporting::run([this] { printClicked(); }); });
    connect(exportButton, &QPushButton::clicked, this,
            [this] { ErrorReporting::run([this] { exportClicked(); }); });
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
}

void PlannerWindow::prefill(const Inputs &inputs)
{
    m_filling = true;
    commercialPrincipal->setText(StrippedText(inputs.principal));
    commercialRate->setText(StrippedText(inputs.rate));
    fundPrincipal->clear();
    fundRate->clear();
    startDate->setDate(inputs.startDate);
    periodCount->setValue(inputs.periodCount);
    repayMethod->setCurrentIndex(inputs.repayMethod);
    events->setRowCount(0);
    scheduleView->setCurrentIndex(0);
    m_filling = false;
    recalculate();
}

void PlannerWindow::addEvent(EventKind kind)
{
    const int row = events->rowCount();
    int after = 12;
    if (row > 0) {
        if (auto *last = qobject_cast<QSpinBox *>(events->cellWidget(row - 1, PeriodColumn)))
            after = std::min(last->value() + 12, 999);
    }
    m_filling = true;
    events->insertRow(row);
    const bool prepayment = kind == EventKind::Prepayment;
    auto *type =
        new QTableWidgetItem(prepayment ? QStringLiteral("提前还款") : QStringLiteral("利率调整"));
    type->setData(Qt::UserRole, int(kind));
    events->setItem(row, KindColumn, type);

    auto *loan = new QComboBox(events);
    loan->addItems({QStringLiteral("商业贷款"), QStringLiteral("公积金贷款")});
    events->setCellWidget(row, LoanColumn, loan);
    auto *period = new QSpinBox(events);
    period->setRange(LoanRules::MinPeriods, LoanRules::MaxPeriods);
    period->setValue(after);
    events->setCellWidget(row, PeriodColumn, period);
    events->setItem(row, DateColumn, new QTableWidgetItem);
    auto *amount = new QLineEdit(events);
    amount->setPlaceholderText(prepayment ? QStringLiteral("金额（元）")
                                          : QStringLiteral("新年利率（%）"));
    events->setCellWidget(row, AmountColumn, amount);
    QComboBox *adjustment = nullptr;
    if (prepayment) {
        adjustment = new QComboBox(events);
        adjustment->addItems(
            {QStringLiteral("缩短期限"), QStringLiteral("减少月供"), QStringLiteral("结清")});
        adjustment->setCurrentIndex(LowerChoice);
        events->setCellWidget(row, AdjustmentColumn, adjustment);
        // 结清 needs no amount: it is the whole balance.
        connect(adjustment, &QComboBox::currentIndexChanged, amount,
                [amount](int choice) { amount->setEnabled(choice != PayOffChoice); });
    } else {
        events->setItem(row, AdjustmentColumn, new QTableWidgetItem);
    }
    m_filling = false;

    const auto changed = [this] {
        if (!m_filling)
            recalculate();
    };
    connect(loan, &QComboBox::currentIndexChanged, this, changed);
    connect(period, &QSpinBox::valueChanged, this, changed);
    connect(amount, &QLineEdit::textChanged, this, changed);
    if (adjustment)
        connect(adjustment, &QComboBox::currentIndexChanged, this, changed);
    events->selectRow(row);
    amount->setFocus();
    recalculate();
}

Plan PlannerWindow::readPlan() const
{
    Plan plan;
    if (!Blank(commercialPrincipal->text())) {
        plan.loans.push_back({Amount(commercialPrincipal->text()), Amount(commercialRate->text())});
        if (!Blank(fundPrincipal->text()))
            plan.loans.push_back({Amount(fundPrincipal->text()), Amount(fundRate->text())});
    }
    plan.startDate = startDate->oleDateTime();
    plan.periodCount = periodCount->value();
    plan.repayMethod = repayMethod->currentIndex();
    for (int row = 0; row < events->rowCount(); ++row) {
        const auto kind = EventKind(events->item(row, KindColumn)->data(Qt::UserRole).toInt());
        const int loan =
            qobject_cast<QComboBox *>(events->cellWidget(row, LoanColumn))->currentIndex();
        const int after = qobject_cast<QSpinBox *>(events->cellWidget(row, PeriodColumn))->value();
        const QString typed =
            qobject_cast<QLineEdit *>(events->cellWidget(row, AmountColumn))->text();
        if (kind == EventKind::RateChange) {
            plan.rateChanges.push_back({loan, after, Amount(typed)});
            continue;
        }
        const int choice =
            qobject_cast<QComboBox *>(events->cellWidget(row, AdjustmentColumn))->currentIndex();
        plan.prepayments.push_back(
            {loan, after, choice == PayOffChoice ? PayOffAmount : Amount(typed),
             choice == LowerChoice ? Adjustment::LowerInstalment : Adjustment::ShortenTerm});
    }
    return plan;
}

std::optional<std::string> PlannerWindow::recalculate()
{
    updateEventDates();
    const Plan plan = readPlan();
    if (std::optional<std::string> problem = Check(plan)) {
        status->setText(QString::fromStdString(*problem));
        return problem;
    }
    status->clear();
    m_plan = plan;
    Calculate(m_plan, m_result);
    Plan plain = m_plan;
    plain.prepayments.clear();
    plain.rateChanges.clear();
    Calculate(plain, m_withoutEvents);
    Plan other = m_plan;
    other.repayMethod = 1 - m_plan.repayMethod;
    m_otherMethod.reset();
    if (!Check(other))
        m_otherMethod = Calculate(other);

    // 公积金贷款 can be shown only when there is one.
    const bool twoLoans = m_plan.loans.size() == 2;
    if (auto *views = qobject_cast<QStandardItemModel *>(scheduleView->model()))
        views->item(2)->setEnabled(twoLoans);
    if (!twoLoans && scheduleView->currentIndex() == 2) {
        const QSignalBlocker quiet(scheduleView);
        scheduleView->setCurrentIndex(0);
    }
    fillSchedule();
    fillComparison();
    return std::nullopt;
}

const Schedule &PlannerWindow::shownSchedule() const
{
    const int view = scheduleView->currentIndex();
    if (view >= 1 && static_cast<std::size_t>(view) <= m_result.perLoan.size())
        return m_result.perLoan[static_cast<std::size_t>(view - 1)];
    return m_result.combined;
}

void PlannerWindow::fillSchedule()
{
    const ScheduleTable table = MakePlanTable({}, {}, shownSchedule(), LocaleDecimalSeparator());
    QStringList cells;
    cells.reserve(qsizetype(table.rows.size() + 2) * 7);
    for (const std::string &header : table.header)
        cells << QString::fromStdString(header);
    for (const std::vector<TableCell> &row : table.rows) {
        for (const TableCell &cell : row)
            cells << QString::fromStdString(cell.text);
    }
    for (const TableCell &cell : table.totals)
        cells << QString::fromStdString(cell.text);
    scheduleGrid->setCells(7, int(table.rows.size()) + 2, cells);
    // The chart shows what the switch chose, like the grid.
    chart->setYears(TotalsByYear(shownSchedule()));
}

void PlannerWindow::fillComparison()
{
    const QString other = m_plan.repayMethod == 0 ? QStringLiteral("改为按月递减还款")
                                                  : QStringLiteral("改为按月等额还款");
    const Extended baseline = m_withoutEvents.combined.totalInterest;
    const auto column = [baseline](const Result *result) {
        if (!result || result->combined.rows.empty())
            return QStringList(7, QStringLiteral("—"));
        const Schedule &s = result->combined;
        return QStringList{Money(s.rows.front().payment),    Money(s.rows.back().payment),
                           QString::number(s.rows.size()),   DateCell(s.rows.back().dueDate),
                           Money(s.totalInterest),           Money(s.totalPayment + s.totalPrepaid),
                           Money(baseline - s.totalInterest)};
    };
    const QStringList labels = {QStringLiteral("首期月供"), QStringLiteral("末期月供"),
                                QStringLiteral("还款期数"), QStringLiteral("最后还款日"),
                                QStringLiteral("总利息"),   QStringLiteral("还款总额"),
                                QStringLiteral("节省利息")};
    const QStringList columns[] = {column(&m_result), column(&m_withoutEvents),
                                   column(m_otherMethod ? &*m_otherMethod : nullptr)};
    QStringList cells = {QStringLiteral("项目"), QStringLiteral("本方案"),
                         QStringLiteral("无提前还款和利率调整"), other};
    for (int row = 0; row < labels.size(); ++row) {
        cells << labels[row];
        for (const QStringList &values : columns)
            cells << values[row];
    }
    comparison->setCells(4, int(labels.size()) + 1, cells);
}

void PlannerWindow::updateEventDates()
{
    const TDateTime start = startDate->oleDateTime();
    for (int row = 0; row < events->rowCount(); ++row) {
        auto *period = qobject_cast<QSpinBox *>(events->cellWidget(row, PeriodColumn));
        QTableWidgetItem *date = events->item(row, DateColumn);
        if (!period || !date)
            continue;
        DueDateWalk due(start);
        for (int k = 1; k < period->value(); ++k)
            due.advance();
        date->setText(DateCell(due.current()));
    }
}

QStringList PlannerWindow::headerBlock() const
{
    QStringList block;
    for (std::size_t i = 0; i < m_plan.loans.size(); ++i) {
        const QLineEdit *principal = i == 0 ? commercialPrincipal : fundPrincipal;
        const QLineEdit *rate = i == 0 ? commercialRate : fundRate;
        block << PadRight(QString::fromStdString(LoanName(int(i))), 10) + QStringLiteral(": 本金") +
                     StrippedText(principal->text()) + QStringLiteral("元，年利率") +
                     StrippedText(rate->text()) + QStringLiteral("%");
    }
    block << QStringLiteral("起贷日    : ") + DateCell(m_plan.startDate);
    block << QStringLiteral("贷款期数  : ") + QString::number(m_plan.periodCount);
    block << QStringLiteral("还款方式  : ") + MethodName(m_plan.repayMethod);
    block << QStringLiteral("提前还款和利率调整:");
    if (events->rowCount() == 0)
        block << QStringLiteral("  （无）");
    for (int row = 0; row < events->rowCount(); ++row) {
        const auto kind = EventKind(events->item(row, KindColumn)->data(Qt::UserRole).toInt());
        const auto *loan = qobject_cast<QComboBox *>(events->cellWidget(row, LoanColumn));
        const auto *period = qobject_cast<QSpinBox *>(events->cellWidget(row, PeriodColumn));
        const auto *amount = qobject_cast<QLineEdit *>(events->cellWidget(row, AmountColumn));
        QString line = QStringLiteral("  %1. ").arg(row + 1) +
                       events->item(row, KindColumn)->text() + QStringLiteral("  ") +
                       loan->currentText() + QStringLiteral("  第%1期后（").arg(period->value()) +
                       events->item(row, DateColumn)->text() + QStringLiteral("）  ");
        if (kind == EventKind::RateChange) {
            line += QStringLiteral("新年利率") + StrippedText(amount->text()) + QStringLiteral("%");
        } else {
            const auto *adjustment =
                qobject_cast<QComboBox *>(events->cellWidget(row, AdjustmentColumn));
            if (adjustment->currentIndex() != PayOffChoice)
                line += StrippedText(amount->text()) + QStringLiteral("元  ");
            line += adjustment->currentText();
        }
        block << line;
    }
    return block;
}

QStringList PlannerWindow::reportLines() const
{
    return PlanReportLines(headerBlock(), m_result.combined);
}

void PlannerWindow::calculateClicked()
{
    if (const std::optional<std::string> problem = recalculate())
        ShowErrorBox(this, QString::fromStdString(*problem));
}

void PlannerWindow::printClicked()
{
    if (const std::optional<std::string> problem = recalculate()) {
        ShowErrorBox(this, QString::fromStdString(*problem));
        return;
    }
    const QStringList lines = reportLines();
    if (AskConfirmation(this, QStringLiteral("打印机准备好了吗?")))
        PrintReportLines(lines, SongFont(16), PrintTitle);
}

void PlannerWindow::exportClicked()
{
    if (const std::optional<std::string> problem = recalculate()) {
        ShowErrorBox(this, QString::fromStdString(*problem));
        return;
    }
    const QString suggested = QStringLiteral("按揭还款方案-%1.xlsx")
                                  .arg(startDate->date().toString(QStringLiteral("yyyy-MM-dd")));
    ScheduleExporter::exportTo(this, suggested, [this](ScheduleExporter::Format) {
        std::vector<TableInput> inputs;
        for (const QString &line : headerBlock())
            inputs.push_back({line.toStdString(), TextCell({}), {}});
        return ScheduleExporter::Content{MakePlanTable(ReportTitle.toStdString(), std::move(inputs),
                                                       m_result.combined, LocaleDecimalSeparator()),
                                         reportLines(), SongFont(16), PrintTitle};
    });
}
