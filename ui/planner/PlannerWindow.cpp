#include "planner/PlannerWindow.h"

#include "DisplayText.h"
#include "EnterClicksButton.h"
#include "ErrorReporting.h"
#include "FirstLineEdit.h"
#include "FitScrollArea.h"
#include "Fonts.h"
#include "MessageBoxes.h"
#include "ReadErrorText.h"
#include "ReportPages.h"
#include "SaveFileDialog.h"
#include "ScheduleExporter.h"
#include "ScheduleReport.h"
#include "StagedFile.h"
#include "StringGrid.h"
#include "TermSpinBox.h"
#include "TypedDateEdit.h"
#include "WheelNeedsFocus.h"
#include "base/LoanRules.h"
#include "base/NumberText.h"
#include "planner/CustomerCopy.h"
#include "planner/LazyPage.h"
#include "planner/PlanChart.h"
#include "planner/PlanPrinting.h"
#include "planner/SolvePage.h"
#include "planner/contract/ContractEventsModel.h"
#include "planner/contract/ContractLoanForm.h"
#include "planner/contract/ContractPlanner.h"
#include "planner/events/ContractQt.h"
#include "planner/events/EventCells.h"
#include "planner/events/EventTableView.h"
#include "planner/events/HousePriceFields.h"
#include "planner/events/PlannerFigures.h"
#include "planner/period/PeriodEventsModel.h"
#include "planner/rates/LprPage.h"
#include "planner/reconcile/ReconcilePage.h"
#include "schedule/PlanTable.h"
#include "summary/ComparisonTable.h"
#include "summary/PlanAnnualRate.h"
#include "summary/PlanSummary.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using namespace RepaymentPlan;

const QString PrintTitle = QStringLiteral("Zelvane银行深圳分行按揭还款方案");

// What the planner opens at where the screen has the room.
constexpr QSize PreferredSize(1410, 800);

bool Blank(const QString &typed)
{
    return StrippedText(typed).isEmpty();
}

QString MethodName(int method)
{
    return QString::fromUtf8(LoanRules::PlannerMethodNames[std::size_t(method)]);
}

} // namespace

PlannerWindow::PlannerWindow(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("PlannerWindow"));
    setWindowTitle(QStringLiteral("方案试算"));
    // Closing the main window ends the program even while this one is open.
    setAttribute(Qt::WA_QuitOnClose, false);
    setFont(SongFont(16));

    status = new QLabel(this);
    status->setWordWrap(true);
    // Room for two lines, so that nothing moves when a message comes or goes.
    status->setMinimumHeight(2 * status->fontMetrics().lineSpacing() + 4);
    status->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette warning = status->palette();
    warning.setColor(QPalette::WindowText, QColor(0xb0, 0x00, 0x00));
    status->setPalette(warning);

    contract = new ContractPlanner(this, [this] { return lprQuotes.quotes(); });
    contract->fundRates = [this] { return lprQuotes.fundRates(); };

    auto *left = new QVBoxLayout;
    left->addWidget(buildBasis());
    buildInputs(left);
    left->addWidget(buildEvents(), 2);
    left->addWidget(status);
    left->addLayout(buildButtons());
    auto *leftPane = new QWidget(this);
    leftPane->setLayout(left);

    // The inputs take the width they ask for; the results the rest, but
    // never so little that the schedule shows only its first columns.
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(leftPane);
    QWidget *results = buildResults();
    results->setMinimumWidth(40 * fontMetrics().averageCharWidth() + 140);
    layout->addWidget(results, 1);
    resize(PreferredSize);
    connectSignals();
    behaveLikeTheMainWindow(this);
    showBasis();
}

void PlannerWindow::behaveLikeTheMainWindow(QWidget *part)
{
    // Enter clicks a focused button, as in the main window.
    for (QPushButton *button : part->findChildren<QPushButton *>())
        EnterClicksButton::install(button);
    // Tab leaves a table rather than walking its cells; arrows move inside.
    for (QAbstractItemView *view : part->findChildren<QAbstractItemView *>())
        view->setTabKeyNavigation(false);
    // A wheel over the form scrolls it; it changes only the box in use.
    for (QAbstractSpinBox *box : part->findChildren<QAbstractSpinBox *>())
        WheelNeedsFocus::install(box);
    for (QComboBox *box : part->findChildren<QComboBox *>())
        WheelNeedsFocus::install(box);
    // 客户姓名 came after the clerk's Tab habits were formed: it is the last
    // stop, so that every other control keeps its place in the round. A tab
    // made later joins the round before it.
    QWidget *last = this;
    for (QWidget *widget = nextInFocusChain(); widget != this;
         widget = widget->nextInFocusChain()) {
        if (widget != customerName && widget->focusPolicy() != Qt::NoFocus)
            last = widget;
    }
    setTabOrder(last, customerName);
}

QWidget *PlannerWindow::joinTabRound(QWidget *part, QWidget *after)
{
    behaveLikeTheMainWindow(part);
    // A widget made late joins the round at its end: move the part's stops,
    // in their order, to follow `after`, as they stand on screen. A stop
    // inside another one moves with it.
    QWidgetList stops;
    for (QWidget *widget = nextInFocusChain(); widget != this;
         widget = widget->nextInFocusChain()) {
        if (widget->focusPolicy() == Qt::NoFocus || !(widget == part || part->isAncestorOf(widget)))
            continue;
        const bool inner = std::any_of(stops.cbegin(), stops.cend(), [widget](QWidget *stop) {
            return stop->isAncestorOf(widget);
        });
        if (!inner)
            stops << widget;
    }
    QWidget *previous = after;
    for (QWidget *stop : stops) {
        setTabOrder(previous, stop);
        previous = stop;
    }
    return part;
}

bool PlannerWindow::contractMode() const
{
    return basis->currentIndex() == 1;
}

QWidget *PlannerWindow::buildBasis()
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("计息口径："), row));
    basis = new QComboBox(row);
    basis->addItems({QStringLiteral("按期试算"), QStringLiteral("按合同入账")});
    basis->setToolTip(
        QStringLiteral("按期试算：每月按月计息，不取整；"
                       "按合同入账：按银行入账规则，30/360计息，每期到分，LPR重定价"));
    layout->addWidget(basis);
    layout->addSpacing(24);
    layout->addWidget(new QLabel(QStringLiteral("手续费："), row));
    fee = new FirstLineEdit(row);
    fee->setMaxLength(EventCells::AmountMaxLength);
    fee->setText(QStringLiteral("0"));
    fee->setToolTip(QStringLiteral("放款时一次收取的费用，计入年化利率"));
    fee->setFixedWidth(fee->fontMetrics().horizontalAdvance(QStringLiteral("0000000.00")) + 16);
    layout->addWidget(fee);
    layout->addWidget(new QLabel(QStringLiteral("元"), row));
    layout->addSpacing(24);
    layout->addWidget(new QLabel(QStringLiteral("客户姓名："), row));
    customerName = new FirstLineEdit(row);
    customerName->setMaxLength(64);
    customerName->setPlaceholderText(QStringLiteral("可不填，只印在打印和导出的方案上"));
    layout->addWidget(customerName, 1);
    return row;
}

void PlannerWindow::buildInputs(QVBoxLayout *left)
{
    // One of the two shows at a time; the hidden one takes no room.
    m_periodInputs = buildPeriodInputs();
    left->addWidget(m_periodInputs);
    // As high as the form where the window has the room; it scrolls only
    // where the window is too low for it and the events together.
    auto *scroll = new FitScrollArea(this);
    scroll->setWidget(
        new LazyPage([this](QWidget *) { return joinTabRound(contract->form(), basis); }, scroll));
    m_contractInputs = scroll;
    left->addWidget(scroll);
}

QWidget *PlannerWindow::buildPeriodInputs()
{
    auto *loans = new QGroupBox(QStringLiteral("贷款"), this);
    auto *form = new QFormLayout(loans);
    const auto amountRow = [&](const QString &label, QLineEdit *&edit, const QString &unit) {
        edit = new FirstLineEdit(loans);
        edit->setMaxLength(EventCells::AmountMaxLength);
        auto *row = new QHBoxLayout;
        row->addWidget(edit);
        row->addWidget(new QLabel(unit, loans));
        form->addRow(label, row);
        return row;
    };
    QHBoxLayout *principalRow =
        amountRow(QStringLiteral("商业贷款本金："), commercialPrincipal, QStringLiteral("元"));
    housePriceButton = new QPushButton(QStringLiteral("按房价计算…"), loans);
    principalRow->addWidget(housePriceButton);
    housePrice = new HousePriceFields(loans);
    form->addRow(housePrice);
    form->setRowVisible(housePrice, false);
    connect(housePriceButton, &QPushButton::clicked, this, [this, form] {
        form->setRowVisible(housePrice, !housePrice->isVisibleTo(this));
        if (housePrice->isVisibleTo(this))
            housePrice->price->setFocus();
    });
    connect(housePrice, &HousePriceFields::loanWorkedOut, commercialPrincipal, &QLineEdit::setText);
    amountRow(QStringLiteral("商业贷款年利率："), commercialRate, QStringLiteral("%"));
    amountRow(QStringLiteral("公积金贷款本金："), fundPrincipal, QStringLiteral("元"));
    amountRow(QStringLiteral("公积金贷款年利率："), fundRate, QStringLiteral("%"));
    fundPrincipal->setPlaceholderText(QStringLiteral("无"));
    startDate = new TypedDateEdit(loans);
    form->addRow(QStringLiteral("起贷日："), startDate);
    periodCount = new TermSpinBox(loans);
    periodCount->setRange(LoanRules::MinPeriods, LoanRules::MaxPeriods);
    periodUnit = periodCount->makeUnitChoice(loans);
    auto *term = new QHBoxLayout;
    term->addWidget(periodCount, 1);
    term->addWidget(periodUnit);
    form->addRow(QStringLiteral("贷款期数："), term);
    repayMethod = new QComboBox(loans);
    repayMethod->addItems({MethodName(0), MethodName(1)});
    form->addRow(QStringLiteral("还款方式："), repayMethod);
    for (int loan = 0; loan < 2; ++loan) {
        penaltyFields[loan] = new PeriodPenaltyFields(loans);
        form->addRow(QString::fromStdString(RepaymentPlan::LoanName(loan)) +
                         QStringLiteral("违约金："),
                     penaltyFields[loan]);
    }
    // The 公积金 loan's 违约金 only where there is one: the planner keeps to
    // a laptop's screen.
    const auto showFundPenalty = [this, form] {
        form->setRowVisible(penaltyFields[1], !Blank(fundPrincipal->text()));
    };
    connect(fundPrincipal, &QLineEdit::textChanged, this, showFundPenalty);
    showFundPenalty();
    return loans;
}

QWidget *PlannerWindow::buildEvents()
{
    auto *box = new QGroupBox(QStringLiteral("提前还款和利率调整"), this);
    auto *layout = new QVBoxLayout(box);
    eventsModel = new PeriodEventsModel(this);
    events = new EventTableView(eventsModel, {100, 104, 68, 124, 106, 96, 76, 56}, box);
    m_eventPages = new QStackedWidget(box);
    m_eventPages->addWidget(events);
    m_eventPages->addWidget(
        new LazyPage([this](QWidget *) { return joinTabRound(contract->events(), events); }, box));
    layout->addWidget(m_eventPages);

    auto *buttons = new QHBoxLayout;
    addPrepaymentButton = new QPushButton(QStringLiteral("添加提前还款"), box);
    addRateChangeButton = new QPushButton(QStringLiteral("添加利率调整"), box);
    removeEventButton = new QPushButton(QStringLiteral("删除所选"), box);
    buttons->addWidget(addPrepaymentButton);
    buttons->addWidget(addRateChangeButton);
    buttons->addWidget(removeEventButton);
    buttons->addStretch();
    layout->addLayout(buttons);
    return box;
}

QLayout *PlannerWindow::buildButtons()
{
    auto *buttons = new QHBoxLayout;
    calculateButton = new QPushButton(QStringLiteral("试算"), this);
    printButton = new QPushButton(QStringLiteral("打印"), this);
    exportButton = new QPushButton(QStringLiteral("导出…"), this);
    closeButton = new QPushButton(QStringLiteral("关闭"), this);
    saveButton = new QPushButton(QStringLiteral("保存方案…"), this);
    openButton = new QPushButton(QStringLiteral("打开方案…"), this);
    for (QPushButton *button :
         {calculateButton, printButton, exportButton, saveButton, openButton, closeButton})
        buttons->addWidget(button);
    buttons->addStretch();
    return buttons;
}

QWidget *PlannerWindow::buildResults()
{
    const QFont song = SongFont(16);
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
    scheduleGrid->setRowCount(2);
    scheduleGrid->setDefaultRowHeight(24);
    scheduleGrid->setFiguresAlignedRight(true);
    scheduleGrid->setColumnsFillWidth(true);
    scheduleLayout->addWidget(scheduleGrid);
    tabs->addTab(schedulePage, QStringLiteral("还款计划"));

    // The other tabs are made when the clerk first turns to them.
    const auto lazyTab = [this](const QString &title, auto make) {
        auto *page = new LazyPage(
            [this, make](QWidget *parent) {
                QWidget *made = make(parent);
                behaveLikeTheMainWindow(made);
                return made;
            },
            tabs);
        tabs->addTab(page, title);
        return page;
    };
    m_chartTab = lazyTab(QStringLiteral("图表"), [this](QWidget *parent) {
        m_chart = new PlanChart(parent);
        if (m_hasResult)
            fillChart();
        return m_chart;
    });
    m_comparisonTab = lazyTab(QStringLiteral("对比"), [this, song](QWidget *parent) {
        m_comparison = new StringGrid(parent);
        m_comparison->setObjectName(QStringLiteral("PlanComparisonGrid"));
        m_comparison->setFont(song);
        m_comparison->setColCount(4);
        m_comparison->setDefaultRowHeight(24);
        m_comparison->setColWidth(0, 100);
        for (int column = 1; column < 4; ++column)
            m_comparison->setColWidth(column, 180);
        m_comparison->setFiguresAlignedRight(true);
        if (m_hasResult)
            fillComparison();
        return m_comparison;
    });
    m_solveTab = lazyTab(QStringLiteral("求解"), [this](QWidget *parent) {
        m_solve =
            new SolvePage({[this] { return contractMode(); }, contract,
                           [this]() -> const RepaymentPlan::Plan & { return m_plan; },
                           [this]() -> const RepaymentPlan::Result & { return m_results.plan; },
                           fee, commercialPrincipal, fundPrincipal, periodCount, eventsModel,
                           [this] { recalculate(); }},
                          parent);
        m_solve->planChanged(status->text().isEmpty());
        return m_solve;
    });
    m_reconcileTab = lazyTab(QStringLiteral("对账"), [this](QWidget *parent) {
        m_reconcile = new ReconcilePage(contract, parent);
        m_reconcile->grid->setFiguresAlignedRight(true);
        connect(m_reconcile, &ReconcilePage::contractBasisWanted, this,
                [this] { basis->setCurrentIndex(1); });
        return m_reconcile;
    });
    m_lprTab = lazyTab(QStringLiteral("利率表"), [this](QWidget *parent) {
        m_lpr = new LprPage(lprQuotes, parent);
        m_lpr->grid->setFiguresAlignedRight(true);
        m_lpr->fundGrid->setFiguresAlignedRight(true);
        // The quotes are the program's, not the plan's: nothing to save.
        connect(m_lpr, &LprPage::quotesChanged, this, [this] {
            if (!m_filling)
                recalculate();
        });
        return m_lpr;
    });
    return tabs;
}

void PlannerWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    fitIntoScreen();
    // The window system's frame is known only once the window is mapped:
    // fit again then, with the frame's real size.
    QTimer::singleShot(0, this, &PlannerWindow::fitIntoScreen);
}

void PlannerWindow::fitIntoScreen()
{
    // The screen the planner is shown on: the main window's when it opens.
    QScreen *shown = windowHandle() && windowHandle()->isExposed() ? screen() : nullptr;
    if (!shown && parentWidget())
        shown = parentWidget()->screen();
    if (!shown)
        shown = screen();
    if (!shown)
        return;
    const QRect room = shown->availableGeometry();
    QMargins frame(geometry().left() - frameGeometry().left(),
                   geometry().top() - frameGeometry().top(),
                   frameGeometry().right() - geometry().right(),
                   frameGeometry().bottom() - geometry().bottom());
    // Before it is mapped, about what a window system's title bar and
    // borders take.
    if (frame.isNull())
        frame = QMargins(4, fontMetrics().height() + 14, 4, 4);
    const QSize most(room.width() - frame.left() - frame.right(),
                     room.height() - frame.top() - frame.bottom());
    const QSize size =
        (m_fitted ? this->size() : PreferredSize).boundedTo(most).expandedTo(minimumSizeHint());
    m_fitted = true;
    if (size != this->size())
        resize(size);
    // pos() is where the frame starts: it all stays inside the room.
    const int x = std::max(room.left(), std::min(pos().x(), room.right() + 1 - frame.left() -
                                                                size.width() - frame.right()));
    const int y = std::max(room.top(), std::min(pos().y(), room.bottom() + 1 - frame.top() -
                                                               size.height() - frame.bottom()));
    if (QPoint(x, y) != pos())
        move(x, y);
}

PlanChart *PlannerWindow::chart()
{
    m_chartTab->build();
    return m_chart;
}

StringGrid *PlannerWindow::comparison()
{
    m_comparisonTab->build();
    return m_comparison;
}

ReconcilePage *PlannerWindow::reconcile()
{
    m_reconcileTab->build();
    return m_reconcile;
}

LprPage *PlannerWindow::lpr()
{
    m_lprTab->build();
    return m_lpr;
}

SolvePage *PlannerWindow::solve()
{
    m_solveTab->build();
    return m_solve;
}

PlannerWindow::~PlannerWindow()
{
    // A window deleted while shown is closed by QWidget's destructor, after
    // this one has run: an open editor losing its focus there would commit
    // into a planner already half gone. Close it while it is whole, and
    // recalculate nothing on the way out.
    m_filling = true;
    hide();
    // The LPR page refers to lprQuotes, which goes before QWidget's
    // destructor deletes the children.
    delete m_lpr;
}

void PlannerWindow::changed()
{
    // Every change is recalculated at once.
    if (m_filling)
        return;
    m_unsaved = true;
    recalculate();
}

void PlannerWindow::connectSignals()
{
    for (QLineEdit *edit : {commercialPrincipal, commercialRate, fundPrincipal, fundRate})
        connect(edit, &QLineEdit::textChanged, this, &PlannerWindow::changed);
    connect(startDate, &TypedDateEdit::dateChanged, this, &PlannerWindow::changed);
    connect(startDate, &TypedDateEdit::refusalChanged, this, &PlannerWindow::changed);
    connect(periodCount, &QSpinBox::valueChanged, this, &PlannerWindow::changed);
    connect(repayMethod, &QComboBox::currentIndexChanged, this, &PlannerWindow::changed);
    connect(eventsModel, &PeriodEventsModel::edited, this, &PlannerWindow::changed);
    for (PeriodPenaltyFields *penalty : penaltyFields)
        connect(penalty, &PeriodPenaltyFields::changed, this, &PlannerWindow::changed);
    connect(contract, &ContractPlanner::inputsChanged, this, &PlannerWindow::changed);
    connect(basis, &QComboBox::currentIndexChanged, this, [this] {
        if (contractMode() && !m_contractStarted && !m_filling) {
            m_filling = true;
            startContractFromPeriods();
            m_filling = false;
            m_contractStarted = true;
        }
        showBasis();
        changed();
    });
    connect(customerName, &QLineEdit::textEdited, this, [this] { m_unsaved = true; });
    connect(scheduleView, &QComboBox::currentIndexChanged, this, [this] { fillSchedule(); });
    connect(fee, &QLineEdit::textChanged, this, &PlannerWindow::changed);
    connect(addPrepaymentButton, &QPushButton::clicked, this,
            [this] { addEvent(EventKind::Prepayment); });
    connect(addRateChangeButton, &QPushButton::clicked, this,
            [this] { addEvent(EventKind::RateChange); });
    connect(removeEventButton, &QPushButton::clicked, this, [this] {
        if (contractMode()) {
            contract->removeCurrentEvent();
            return;
        }
        const QModelIndex current = events->currentIndex();
        if (current.isValid())
            eventsModel->removeEvent(current.row());
    });
    connect(calculateButton, &QPushButton::clicked, this,
            [this] { ErrorReporting::run([this] { calculateClicked(); }); });
    connect(printButton, &QPushButton::clicked, this,
            [this] { ErrorReporting::run([this] { printClicked(); }); });
    connect(exportButton, &QPushButton::clicked, this,
            [this] { ErrorReporting::run([this] { exportClicked(); }); });
    connect(saveButton, &QPushButton::clicked, this,
            [this] { ErrorReporting::run([this] { saveClicked(); }); });
    connect(openButton, &QPushButton::clicked, this,
            [this] { ErrorReporting::run([this] { openClicked(); }); });
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
}

void PlannerWindow::prefill(const Inputs &inputs)
{
    m_filling = true;
    const std::string separator = LocaleDecimalSeparator();
    commercialPrincipal->setText(
        QString::fromStdString(ExtendedToText(inputs.principal, separator)));
    commercialRate->setText(QString::fromStdString(ExtendedToText(inputs.rate, separator)));
    fundPrincipal->clear();
    fundRate->clear();
    startDate->setDate(inputs.startDate);
    periodCount->setValue(inputs.periodCount);
    repayMethod->setCurrentIndex(inputs.repayMethod);
    eventsModel->removeAll();
    for (PeriodPenaltyFields *penalty : penaltyFields)
        penalty->setInputs({});
    customerName->clear(); // the copy of the next customer must not carry this one's name
    fee->setText(QStringLiteral("0"));
    // 按合同入账 starts from this loan when it is first shown: now, if it is.
    startContractFromPeriods();
    m_contractStarted = contractMode();
    scheduleView->setCurrentIndex(0);
    m_filling = false;
    recalculate();
    m_unsaved = false;
}

void PlannerWindow::startContractFromPeriods()
{
    // The same loans at fixed rates, 起贷日 as 放款日; the events stay with
    // 按期试算, whose periods the contract's dates do not share.
    ContractPlanner::Start start;
    start.principal[0] = StrippedText(commercialPrincipal->text());
    start.rate[0] = StrippedText(commercialRate->text());
    start.principal[1] = StrippedText(fundPrincipal->text());
    start.rate[1] = StrippedText(fundRate->text());
    start.date = startDate->date();
    start.periods = periodCount->value();
    start.method = repayMethod->currentIndex();
    contract->startFrom(start);
}

bool PlannerWindow::hasEvents() const
{
    return eventsModel->rowCount() > 0 || !contract->eventsModel->events().empty();
}

void PlannerWindow::addEvent(EventKind kind)
{
    if (contractMode()) {
        contract->addDatedEvent(kind == EventKind::Prepayment);
        return;
    }
    const int row =
        eventsModel->addEvent(kind == EventKind::Prepayment ? PeriodEventsModel::Kind::Prepayment
                                                            : PeriodEventsModel::Kind::RateChange);
    const QModelIndex amount = eventsModel->index(row, PeriodEventsModel::AmountColumn);
    events->setFocus();
    // Making the cell current opens it where the view has the focus.
    events->setCurrentIndex(amount);
    if (!events->indexWidget(amount))
        events->edit(amount);
}

Plan PlannerWindow::readPlan() const
{
    Plan plan;
    if (!Blank(commercialPrincipal->text())) {
        using TypedInput::Figure;
        plan.loans.push_back({FigureOrNaN(commercialPrincipal->text(), Figure::Amount),
                              FigureOrNaN(commercialRate->text(), Figure::Percent),
                              penaltyFields[0]->penalty()});
        if (!Blank(fundPrincipal->text()))
            plan.loans.push_back({FigureOrNaN(fundPrincipal->text(), Figure::Amount),
                                  FigureOrNaN(fundRate->text(), Figure::Percent),
                                  penaltyFields[1]->penalty()});
    }
    plan.startDate = startDate->oleDateTime();
    plan.periodCount = periodCount->value();
    plan.repayMethod = repayMethod->currentIndex();
    eventsModel->addTo(plan);
    return plan;
}

std::optional<std::string> PlannerWindow::recalculate()
{
    std::optional<std::string> problem =
        contractMode() ? contract->calculate() : recalculatePeriods();
    // The 手续费 counts in the 年化利率 the copy prints.
    if (!problem && !feeCents())
        problem = "请正确输入手续费（元，最多两位小数；没有手续费请填0）！";
    // Figures of inputs since refused would pass for the plan on screen:
    // the tabs show none until the inputs are corrected.
    m_current = !problem;
    if (problem) {
        status->setText(QString::fromStdString(*problem));
        fillSchedule();
        if (m_comparison)
            fillComparison();
        if (contractMode() && m_reconcile)
            m_reconcile->planChanged();
        if (m_solve)
            m_solve->planChanged(false);
        return problem;
    }
    status->clear();
    // 公积金贷款 can be shown only when there is one.
    const bool twoLoans = contractMode() ? contract->loanCount() == 2 : m_plan.loans.size() == 2;
    if (auto *views = qobject_cast<QStandardItemModel *>(scheduleView->model()))
        views->item(2)->setEnabled(twoLoans);
    if (!twoLoans && scheduleView->currentIndex() == 2) {
        const QSignalBlocker quiet(scheduleView);
        scheduleView->setCurrentIndex(0);
    }
    m_hasResult = true;
    fillSchedule();
    if (m_comparison)
        fillComparison();
    if (contractMode() && m_reconcile)
        m_reconcile->planChanged();
    if (m_solve)
        m_solve->planChanged(true);
    return std::nullopt;
}

std::optional<std::string> PlannerWindow::recalculatePeriods()
{
    if (startDate->isRefused())
        return TypedDateEdit::wrongMessage(QStringLiteral("起贷日")).toStdString();
    eventsModel->setStartDate(startDate->oleDateTime());
    if (std::optional<std::string> refused = eventsModel->refusal())
        return refused;
    const Plan plan = readPlan();
    if (std::optional<std::string> problem = Check(plan))
        return problem;
    m_plan = plan;
    CalculateResults(m_plan, m_results);
    return std::nullopt;
}

void PlannerWindow::showBasis()
{
    const bool contractBasis = contractMode();
    m_periodInputs->setVisible(!contractBasis);
    m_contractInputs->setVisible(contractBasis);
    m_eventPages->setCurrentIndex(contractBasis ? 1 : 0);
    addRateChangeButton->setText(contractBasis ? QStringLiteral("添加利率/加点调整")
                                               : QStringLiteral("添加利率调整"));
    // The columns take the width of their widest text (the grid fits them
    // to what it shows); these are only the least, small enough that the
    // figures of the usual loans leave no column cut in the window's width.
    static const int periodWidths[] = {44, 120, 84, 84, 84, 84, 96};
    const int columns =
        int(contractBasis ? LoanRules::ContractColumns.size() : LoanRules::PlanColumns.size());
    scheduleGrid->setColCount(columns);
    for (int column = 0; column < columns; ++column)
        scheduleGrid->setColWidth(column, contractBasis ? 40 : periodWidths[column]);
}

const Schedule &PlannerWindow::shownSchedule() const
{
    const int view = scheduleView->currentIndex();
    if (view >= 1 && static_cast<std::size_t>(view) <= m_results.plan.perLoan.size())
        return m_results.plan.perLoan[static_cast<std::size_t>(view - 1)];
    return m_results.plan.combined;
}

void PlannerWindow::fillSchedule()
{
    // Without a current result only the header stands.
    const Contract::Schedule noPostings;
    const Schedule noRows;
    const ScheduleTable table =
        contractMode()
            ? ContractPlan::MakeContractTable(
                  {}, {}, m_current ? contract->schedule(scheduleView->currentIndex()) : noPostings,
                  LocaleDecimalSeparator())
            : MakePlanTable({}, {}, m_current ? shownSchedule() : noRows, LocaleDecimalSeparator());
    scheduleGrid->setCells(int(table.header.size()), m_current ? int(table.rows.size()) + 2 : 1,
                           GridTexts(table, m_current));
    if (m_chart)
        fillChart();
}

void PlannerWindow::fillChart()
{
    // The chart shows what the switch chose, like the grid.
    if (!m_current) {
        m_chart->setYears({});
        return;
    }
    m_chart->setYears(contractMode() ? ContractPlan::ContractYearTotals(
                                           contract->schedule(scheduleView->currentIndex()))
                                     : PlanYearTotals(shownSchedule()));
}

void PlannerWindow::fillComparison()
{
    ComparisonTable table =
        contractMode()
            ? MakeComparisonTable(PlanSummary::CompareResults(contract->plan(), contract->results(),
                                                              ToContractDate(QDate::currentDate())),
                                  OtherMethodHeading(contract->plan()), ComparisonLayout::Screen,
                                  LocaleDecimalSeparator())
            : MakeComparisonTable(PlanSummary::CompareResults(m_plan, m_results),
                                  OtherMethodHeading(m_plan), ComparisonLayout::Screen,
                                  LocaleDecimalSeparator());
    appendAnnualRates(table);
    if (!m_current)
        ClearFigures(table);
    m_comparison->setCells(int(table.header.size()), int(table.rows.size()) + 1, GridTexts(table));
}

// The 年化利率 of each plan compared, with the 手续费: by compound interest,
// and the simple figure below it, in the columns' order (the plan, without
// its events, the other method).
void PlannerWindow::appendAnnualRates(ComparisonTable &table) const
{
    const Contract::Cents upfront = feeCents().value_or(0);
    std::optional<Solve::AnnualRate> rates[3];
    if (contractMode()) {
        const ContractPlan::Plan &plan = contract->plan();
        const PlanResults<ContractPlan::Result> &results = contract->results();
        rates[0] = PlanAnnualRate::of(plan, results.plan, upfront);
        rates[1] = PlanAnnualRate::of(plan, results.withoutEvents, upfront);
        if (results.otherMethod)
            rates[2] = PlanAnnualRate::of(plan, *results.otherMethod, upfront);
    } else {
        rates[0] = PlanAnnualRate::of(m_plan, m_results.plan, upfront);
        rates[1] = PlanAnnualRate::of(m_plan, m_results.withoutEvents, upfront);
        if (m_results.otherMethod)
            rates[2] = PlanAnnualRate::of(m_plan, *m_results.otherMethod, upfront);
    }
    for (const auto &[label, text] :
         {std::pair{"年化利率（IRR，按复利）", &PlanAnnualRate::compoundText},
          std::pair{"年化利率（单利）", &PlanAnnualRate::simpleText}}) {
        std::vector<TableCell> row{TextCell(label)};
        for (const auto &rate : rates)
            row.push_back(TextCell(text(rate)));
        table.rows.push_back(std::move(row));
    }
}

std::optional<Contract::Cents> PlannerWindow::feeCents() const
{
    return ContractPlan::ReadCents(StrippedText(fee->text()).toStdString(),
                                   LocaleDecimalSeparator());
}

CustomerCopy PlannerWindow::customerCopy(CopyPart part) const
{
    // Nothing leaves the counter of a plan the window refuses.
    if (!m_current)
        return {};
    CopyHeading heading{part, customerName->text(), QDate::currentDate(), {}, {}, {}};
    heading.fee = feeCents().value_or(0);
    if (contractMode()) {
        const ContractLoanForm *form = contract->form();
        if (form->instalmentRounding->currentIndex() != 0 ||
            form->interestRounding->currentIndex() != 0)
            heading.rounding = QStringLiteral("月供") + form->instalmentRounding->currentText() +
                               QStringLiteral("，利息") + form->interestRounding->currentText();
        for (int row = 0; row < contract->eventsModel->rowCount(); ++row)
            heading.events << contract->eventsModel->describe(row);
        return ContractPlanCopy(heading, contract->plan(), contract->results());
    }
    for (int row = 0; row < eventsModel->rowCount(); ++row)
        heading.events << eventsModel->describe(row);
    return PeriodPlanCopy(
        heading, m_plan, m_results,
        {QString::fromStdString(PlainFigure(commercialRate->text(), TypedInput::Figure::Percent)),
         QString::fromStdString(PlainFigure(fundRate->text(), TypedInput::Figure::Percent))});
}

QStringList PlannerWindow::reportLines() const
{
    return customerCopy(CopyPart::Pages).pages.lines();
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
    PrintWithPreview(this, customerCopy(CopyPart::Pages).pages, SongFont(16), PrintTitle);
}

void PlannerWindow::exportClicked()
{
    if (const std::optional<std::string> problem = recalculate()) {
        ShowErrorBox(this, QString::fromStdString(*problem));
        return;
    }
    const QString suggested = QStringLiteral("按揭还款方案-%1.xlsx")
                                  .arg(startDate->date().toString(QStringLiteral("yyyy-MM-dd")));
    ScheduleExporter::exportTo(
        this, suggested, [this](ScheduleExporter::Format format) { return exportContent(format); });
}

ScheduleExporter::Content PlannerWindow::exportContent(ScheduleExporter::Format format) const
{
    // Every schedule of the plan, whichever the window shows.
    CustomerCopy copy =
        customerCopy(format == ScheduleExporter::Format::Pdf ? CopyPart::Pages : CopyPart::Tables);
    ScheduleExporter::Content content;
    content.table = std::move(copy.table);
    content.reportFont = SongFont(16);
    content.documentTitle = PrintTitle;
    if (format == ScheduleExporter::Format::Pdf)
        content.pages = std::move(copy.pages);
    else
        content.workbook = std::move(copy.workbook);
    return content;
}

PlanFile::State PlannerWindow::state() const
{
    PlanFile::State s;
    s.customer = customerName->text();
    s.fee = fee->text();
    s.basis = basis->currentIndex();
    s.contractStarted = m_contractStarted;
    PlanFile::PeriodInputs &p = s.periods;
    p.commercialPrincipal = commercialPrincipal->text();
    p.commercialRate = commercialRate->text();
    p.fundPrincipal = fundPrincipal->text();
    p.fundRate = fundRate->text();
    p.startDate = startDate->date();
    p.periodCount = periodCount->value();
    p.repayMethod = repayMethod->currentIndex();
    p.events = eventsModel->events();
    for (int i = 0; i < 2; ++i)
        p.penalties[i] = penaltyFields[i]->inputs();
    PlanFile::ContractInputs &c = s.contract;
    for (int i = 0; i < 2; ++i)
        c.loans[i] = contract->form()->loanInputs(i);
    c.periodCount = contract->form()->periodCount->value();
    c.method = contract->form()->method->currentIndex();
    c.instalmentRounding = contract->form()->instalmentRounding->currentIndex();
    c.interestRounding = contract->form()->interestRounding->currentIndex();
    c.events = contract->eventsModel->events();
    c.repricingChoices = contract->eventsModel->choices();
    return s;
}

void PlannerWindow::setState(const PlanFile::State &s)
{
    m_filling = true;
    {
        const QSignalBlocker quiet(contract);
        const PlanFile::PeriodInputs &p = s.periods;
        commercialPrincipal->setText(p.commercialPrincipal);
        commercialRate->setText(p.commercialRate);
        fundPrincipal->setText(p.fundPrincipal);
        fundRate->setText(p.fundRate);
        startDate->setDate(p.startDate);
        periodCount->setValue(p.periodCount);
        repayMethod->setCurrentIndex(p.repayMethod);
        eventsModel->setEvents(p.events);
        for (int i = 0; i < 2; ++i) {
            const QSignalBlocker quietPenalty(penaltyFields[i]);
            penaltyFields[i]->setInputs(p.penalties[i]);
        }
        const PlanFile::ContractInputs &c = s.contract;
        // The term first: it presets the tenors, which the plan's then replace.
        contract->form()->periodCount->setValue(c.periodCount);
        for (int i = 0; i < 2; ++i)
            contract->form()->setLoanInputs(i, c.loans[i]);
        contract->form()->method->setCurrentIndex(c.method);
        contract->form()->instalmentRounding->setCurrentIndex(c.instalmentRounding);
        contract->form()->interestRounding->setCurrentIndex(c.interestRounding);
        contract->eventsModel->setEvents(c.events, c.repricingChoices);
        basis->setCurrentIndex(s.basis);
        customerName->setText(s.customer);
        fee->setText(s.fee);
    }
    m_contractStarted = s.contractStarted || s.basis == 1;
    m_filling = false;
    showBasis();
    recalculate();
}

void PlannerWindow::savePlan(const QString &path) const
{
    StagedFile::save(path, PlanFile::toJson(state()));
    m_unsaved = false;
}

std::optional<QString> PlannerWindow::openPlan(const QString &path)
{
    QFile file(path);
    if (const std::optional<QString> cause = OpenForReading(file))
        return cause;
    const PlanFile::Reading reading = PlanFile::fromJson(file.read(8 << 20));
    if (!reading.state)
        return reading.problem;
    setState(*reading.state);
    m_unsaved = false;
    return std::nullopt;
}

bool PlannerWindow::mayDropPlan(const QString &before)
{
    if (!m_unsaved)
        return true;
    QMessageBox box(QMessageBox::Question, windowTitle(),
                    QStringLiteral("方案有改动，尚未保存。%1要保存吗？").arg(before),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    box.button(QMessageBox::Save)->setText(QStringLiteral("保存"));
    box.button(QMessageBox::Discard)->setText(QStringLiteral("不保存"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("取消"));
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Save: {
        bool saved = false;
        // A failed or cancelled save keeps the plan, as 取消 does.
        ErrorReporting::run([this, &saved] { saved = saveClicked(); });
        return saved;
    }
    case QMessageBox::Discard:
        return true;
    default:
        return false;
    }
}

void PlannerWindow::closeEvent(QCloseEvent *event)
{
    if (!mayDropPlan(QStringLiteral("关闭前"))) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

namespace {

const QString PlanFilter = QStringLiteral("按揭方案 (*.mivoplan)");

} // namespace

bool PlannerWindow::saveClicked()
{
    // The same dialog as the export's: the name typed is the file written.
    const QString suggested = QStringLiteral("按揭方案-%1.mivoplan")
                                  .arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    SaveFileDialog dialog(
        this, QStringLiteral("保存方案"), QDir(SaveFileDialog::startFolder()).filePath(suggested),
        {PlanFilter}, [](const QString &, const QString &) { return QStringLiteral("mivoplan"); });
    if (dialog.exec() != QDialog::Accepted || dialog.chosenPath().isEmpty())
        return false;
    const QString path = dialog.chosenPath();
    try {
        savePlan(path);
    } catch (const std::exception &error) {
        ScheduleExporter::showWriteError(this, path, error.what());
        return false;
    }
    return true;
}

void PlannerWindow::openClicked()
{
    if (!mayDropPlan(QStringLiteral("打开另一个方案前")))
        return;
    QFileDialog dialog(this, QStringLiteral("打开方案"), SaveFileDialog::startFolder());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({PlanFilter, QStringLiteral("所有文件 (*)")});
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().constFirst();
    if (const std::optional<QString> problem = openPlan(path))
        ShowErrorBox(this, QStringLiteral("无法打开方案“%1”：%2。窗口中的方案没有改动！")
                               .arg(QDir::toNativeSeparators(path), *problem));
}
