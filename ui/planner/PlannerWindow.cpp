#include "planner/PlannerWindow.h"

#include "DisplayText.h"
#include "ErrorReporting.h"
#include "FitScrollArea.h"
#include "Fonts.h"
#include "MessageBoxes.h"
#include "ScheduleExporter.h"
#include "ScheduleReport.h"
#include "StagedFile.h"
#include "StringGrid.h"
#include "TypedDateEdit.h"
#include "planner/ContractStart.h"
#include "planner/CustomerCopy.h"
#include "planner/LazyPage.h"
#include "planner/PlanFileDialogs.h"
#include "planner/PlanPrinting.h"
#include "planner/PlannerButtons.h"
#include "planner/PlannerPanes.h"
#include "planner/PlannerTabs.h"
#include "planner/PlannerTopRow.h"
#include "planner/ScreenFit.h"
#include "planner/StatusLine.h"
#include "planner/TabRound.h"
#include "planner/contract/ContractLoanForm.h"
#include "planner/contract/ContractPlanner.h"
#include "planner/events/EventTableView.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// What the planner opens at where the screen has the room.
constexpr QSize PreferredSize(1410, 800);

} // namespace

PlannerWindow::PlannerWindow(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("PlannerWindow"));
    setWindowTitle(QStringLiteral("方案试算"));
    // Closing the main window ends the program even while this one is open.
    setAttribute(Qt::WA_QuitOnClose, false);
    setFont(SongFont(16));

    status = new StatusLine(this);

    periods = new PeriodPlanner(this);
    contract = new ContractPlanner(this, [this] { return lprQuotes.quotes(); });
    contract->fundRates = [this] { return lprQuotes.fundRates(); };

    // 计息口径 and the copy's fields across the top; below, the loan and its
    // events beside the results; what acts on the results (the status, the
    // buttons) stands under them, where the height is to spare, so that the
    // form and eight events fit a low screen. Narrow margins likewise.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(4);
    layout->addWidget(buildBasis());
    auto *left = new QVBoxLayout;
    left->setContentsMargins(0, 0, 0, 0);
    buildInputs(left);
    left->addWidget(buildEvents(), 2);
    auto *leftPane = new QWidget(this);
    leftPane->setLayout(left);
    auto *right = new QVBoxLayout;
    right->setContentsMargins(0, 0, 0, 0);
    right->addWidget(buildResults(), 1);
    right->addWidget(status);
    right->addWidget(buildButtons());
    auto *rightPane = new QWidget(this);
    rightPane->setLayout(right);
    m_panes = new PlannerPanes(leftPane, rightPane, this);
    layout->addWidget(m_panes, 1);
    resize(PreferredSize);
    connectSignals();
    TabRound::behaveLikeTheMainWindow(this, this, customerName);
    showBasis();
}

QWidget *PlannerWindow::buildBasis()
{
    auto *row = new PlannerTopRow(this);
    m_topRow = row;
    basis = row->basis;
    fee = row->fee;
    customerName = row->customerName;
    return row;
}

void PlannerWindow::buildInputs(QVBoxLayout *left)
{
    // One of the two shows at a time; the hidden one takes no room.
    m_periodInputs = periods->form();
    left->addWidget(m_periodInputs);
    // As high as the form where the window has the room; it scrolls only
    // where the window is too low for it and the events together.
    auto *scroll = new FitScrollArea(this);
    scroll->setWidget(new LazyPage(
        [this](QWidget *) { return TabRound::join(this, contract->form(), basis, customerName); },
        scroll));
    m_contractInputs = scroll;
    left->addWidget(scroll);
    // A field shown or hidden may change the width the loans need side by
    // side: the split follows until the clerk drags it.
    connect(contract, &Planner::inputsChanged, this, [this] {
        if (m_fitted && current() == contract)
            QMetaObject::invokeMethod(this, &PlannerWindow::splitPanes, Qt::QueuedConnection);
    });
}

QWidget *PlannerWindow::buildEvents()
{
    // No frame of its own: a low screen keeps the height for its rows, and
    // its buttons say what the table holds.
    auto *box = new QWidget(this);
    box->setObjectName(QStringLiteral("PlannerEvents"));
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    m_eventPages = new QStackedWidget(box);
    m_eventPages->addWidget(periods->events());
    m_eventPages->addWidget(new LazyPage(
        [this](QWidget *) {
            return TabRound::join(this, contract->events(), periods->events(), customerName);
        },
        box));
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

QWidget *PlannerWindow::buildButtons()
{
    auto *buttons = new PlannerButtons(this);
    calculateButton = buttons->calculate;
    printButton = buttons->print;
    exportButton = buttons->exportAs;
    saveButton = buttons->save;
    openButton = buttons->open;
    closeButton = buttons->close;
    return buttons;
}

QWidget *PlannerWindow::buildResults()
{
    PlannerTabs::Planners planners;
    planners.periods = periods;
    planners.contract = contract;
    planners.current = [this] { return current(); };
    planners.quotes = &lprQuotes;
    planners.fee = fee;
    planners.joinKeyboard = [this](QWidget *made) {
        TabRound::behaveLikeTheMainWindow(this, made, customerName);
    };
    planners.recalculate = [this] { recalculate(); };
    tabs = new PlannerTabs(std::move(planners), this);
    scheduleView = tabs->scheduleView;
    scheduleGrid = tabs->scheduleGrid;
    connect(tabs, &PlannerTabs::contractBasisWanted, this, [this] { basis->setCurrentIndex(1); });
    connect(tabs, &PlannerTabs::quotesChanged, this, [this] {
        contract->invalidate();
        if (!m_filling)
            recalculate();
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
    // Later shows keep the clerk's size.
    if (FitIntoScreen(this, m_fitted ? size() : PreferredSize))
        m_fitted = true;
    splitPanes();
}

void PlannerWindow::splitPanes()
{
    // The inputs need their fields' width, the contract's two loans side by side.
    int least = m_panes->widget(0)->minimumSizeHint().width();
    if (current() == contract)
        least = std::max(least, m_contractInputs->sizeHint().width() -
                                    contract->form()->sizeHint().width() +
                                    contract->form()->sideBySideWidth());
    m_panes->split(tabs->wholeScheduleWidth(), least);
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
    tabs->deleteRatesPage();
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
    for (Planner *planner : {static_cast<Planner *>(periods), static_cast<Planner *>(contract)})
        connect(planner, &Planner::inputsChanged, this, &PlannerWindow::changed);
    connect(basis, &QComboBox::currentIndexChanged, this, &PlannerWindow::basisChosen);
    connect(customerName, &QLineEdit::textEdited, this, [this] { m_unsaved = true; });
    connect(fee, &QLineEdit::textChanged, this, &PlannerWindow::changed);
    connect(addPrepaymentButton, &QPushButton::clicked, this,
            [this] { addEvent(EventKind::Prepayment); });
    connect(addRateChangeButton, &QPushButton::clicked, this,
            [this] { addEvent(EventKind::RateChange); });
    connect(removeEventButton, &QPushButton::clicked, this,
            [this] { current()->removeCurrentEvent(); });
    // What a click cannot do ends in a message, never in a crash.
    const auto onClick = [this](QPushButton *button, auto clicked) {
        connect(button, &QPushButton::clicked, this,
                [this, clicked] { ErrorReporting::run([this, clicked] { (this->*clicked)(); }); });
    };
    onClick(calculateButton, &PlannerWindow::calculateClicked);
    onClick(printButton, &PlannerWindow::printClicked);
    onClick(exportButton, &PlannerWindow::exportClicked);
    onClick(saveButton, &PlannerWindow::saveClicked);
    onClick(openButton, &PlannerWindow::openClicked);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
}

Planner *PlannerWindow::current() const
{
    if (basis->currentIndex() == 1)
        return contract;
    return periods;
}

void PlannerWindow::basisChosen()
{
    if (current() == contract && !m_contractStarted && !m_filling) {
        m_filling = true;
        startContractFromPeriods();
        m_filling = false;
        m_contractStarted = true;
    }
    showBasis();
    if (m_filling)
        return;
    m_unsaved = true;
    // Each planner keeps its inputs while the other is shown: one whose
    // result still stands shows it again without calculating.
    refresh(true);
}

void PlannerWindow::prefill(const Inputs &inputs)
{
    m_filling = true;
    m_planFile.clear(); // another customer's loan: not that file's plan
    periods->startFrom(inputs.principal, inputs.rate, inputs.startDate, inputs.periodCount,
                       inputs.repayMethod);
    customerName->clear(); // the copy of the next customer must not carry this one's name
    fee->setText(QStringLiteral("0"));
    // 按合同入账 starts from this loan when it is first shown: now, if it is.
    startContractFromPeriods();
    m_contractStarted = current() == contract;
    scheduleView->setCurrentIndex(0);
    m_filling = false;
    recalculate();
    m_unsaved = false;
}

void PlannerWindow::startContractFromPeriods()
{
    contract->startFrom(ContractStartOf(periods->inputs()));
}

bool PlannerWindow::hasEvents() const
{
    return periods->hasEvents() || contract->hasEvents();
}

void PlannerWindow::addEvent(EventKind kind)
{
    current()->addEvent(kind == EventKind::Prepayment);
}

std::optional<std::string> PlannerWindow::refresh(bool reuse)
{
    Planner *planner = current();
    std::optional<std::string> problem;
    if (!reuse || !planner->isFresh())
        problem = planner->calculate();
    // The 手续费 counts in the 年化利率 the copy prints.
    if (!problem && !m_topRow->feeCents())
        problem = "请正确输入手续费（元，最多两位小数；没有手续费请填0）！";
    // Figures of inputs since refused would pass for the plan on screen:
    // the tabs show none until the inputs are corrected.
    m_current = !problem;
    if (problem)
        status->setText(QString::fromStdString(*problem));
    else
        status->clear();
    tabs->showPlan(!problem, m_topRow->feeCents().value_or(0));
    return problem;
}

void PlannerWindow::showBasis()
{
    Planner *planner = current();
    const bool contractBasis = planner == contract;
    m_periodInputs->setVisible(!contractBasis);
    m_contractInputs->setVisible(contractBasis);
    m_eventPages->setCurrentIndex(basis->currentIndex());
    addRateChangeButton->setText(planner->rateChangeCaption());
    // The columns take the width of their widest text (the grid fits them
    // to what it shows); these are only the least, small enough that the
    // figures of the usual loans leave no column cut in the window's width.
    tabs->showColumns(planner->leastColumnWidths());
    // Once the schedule of the basis shown has set its columns.
    if (m_fitted)
        QMetaObject::invokeMethod(this, &PlannerWindow::splitPanes, Qt::QueuedConnection);
}

CustomerCopy PlannerWindow::customerCopy(CopyPart part) const
{
    // Nothing leaves the counter of a plan the window refuses.
    if (!m_current)
        return {};
    CopyHeading heading{part, customerName->text(), QDate::currentDate(), {}, {}, {}};
    heading.fee = m_topRow->feeCents().value_or(0);
    return AssembleCopy(current()->copySource(heading));
}

// Takes the text from the same pages that printClicked() sends to the preview.
QStringList PlannerWindow::reportLines() const
{
    return customerCopy(CopyPart::Pages).pages.lines();
}

bool PlannerWindow::calculateClicked()
{
    const std::optional<std::string> problem = recalculate();
    if (problem)
        ShowErrorBox(this, QString::fromStdString(*problem));
    return !problem;
}

void PlannerWindow::printClicked()
{
    if (calculateClicked())
        PrintWithPreview(this, customerCopy(CopyPart::Pages).pages, SongFont(16), CopyTitle);
}

void PlannerWindow::exportClicked()
{
    if (!calculateClicked())
        return;
    const QString suggested =
        QStringLiteral("按揭还款方案-%1.xlsx")
            .arg(periods->startDate->date().toString(QStringLiteral("yyyy-MM-dd")));
    ScheduleExporter::exportTo(
        this, suggested, [this](ScheduleExporter::Format format) { return exportContent(format); });
}

ScheduleExporter::Content PlannerWindow::exportContent(ScheduleExporter::Format format) const
{
    // Every schedule of the plan, whichever the window shows.
    const bool pdf = format == ScheduleExporter::Format::Pdf;
    return ExportContentOf(customerCopy(pdf ? CopyPart::Pages : CopyPart::Tables), format);
}

PlanFile::State PlannerWindow::state() const
{
    PlanFile::State s;
    s.customer = customerName->text();
    s.fee = fee->text();
    s.basis = basis->currentIndex();
    s.contractStarted = m_contractStarted;
    s.periods = periods->inputs();
    s.contract = contract->inputs();
    return s;
}

void PlannerWindow::setState(const PlanFile::State &s)
{
    m_filling = true;
    {
        const QSignalBlocker quiet(contract);
        periods->setInputs(s.periods);
        contract->setInputs(s.contract);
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
    m_planFile = path;
}

std::optional<QString> PlannerWindow::openPlan(const QString &path)
{
    const PlanFile::Reading reading = PlanFile::fromFile(path);
    if (!reading.state)
        return reading.problem;
    setState(*reading.state);
    m_unsaved = false;
    m_planFile = path;
    return std::nullopt;
}

bool PlannerWindow::mayDropPlan(const QString &before)
{
    if (!m_unsaved)
        return true;
    switch (PlanFileDialogs::askAboutUnsaved(this, before)) {
    case PlanFileDialogs::Unsaved::Save: {
        bool saved = false;
        // A failed or cancelled save keeps the plan, as 取消 does.
        ErrorReporting::run([this, &saved] { saved = saveClicked(); });
        return saved;
    }
    case PlanFileDialogs::Unsaved::Discard:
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

bool PlannerWindow::saveClicked()
{
    const QString path = PlanFileDialogs::pathToSave(this, m_planFile);
    if (path.isEmpty())
        return false;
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
    const QString path = PlanFileDialogs::pathToOpen(this);
    if (path.isEmpty())
        return;
    if (const std::optional<QString> problem = openPlan(path))
        ShowErrorBox(this, QStringLiteral("无法打开方案“%1”：%2。窗口中的方案没有改动！")
                               .arg(QDir::toNativeSeparators(path), *problem));
}
