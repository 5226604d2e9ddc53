/*
 * Shows the loan inputs on a left panel and the repayment schedule to its right, as a grid or as a
 * printable report. The calculate, print, export and planner commands start with CheckAndCalc,
 * which reads the controls, stores the inputs in the variables of uDStruct and runs the
 * calculation for the chosen method. FillGrid and exportContent then read those shared variables,
 * so they are only meaningful after a CheckAndCalc that returned true. Grid and report occupy the
 * same rectangle, and FillGrid and BuildReport each show their own view and hide the other.
 */
#include "mivo1.h"

#include "Application.h"
#include "DateTimePicker.h"
#include "DisplayText.h"
#include "EnterClicksButton.h"
#include "Fonts.h"
#include "LabeledEdit.h"
#include "MessageBoxes.h"
#include "RadioGroup.h"
#include "RichEdit.h"
#include "ScheduleExporter.h"
#include "ScheduleReport.h"
#include "SpinEdit.h"
#include "StringGrid.h"
#include "base/LoanRules.h"
#include "base/ScheduleTable.h"
#include "planner/PlannerWindow.h"
#include "schedule/ClassicScheduleTable.h"
#include "schedule/uDStruct.h"
#include "version.h"

#include <QAction>
#include <QCloseEvent>
#include <QDate>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <array>
#include <limits>
#include <optional>
#include <string>
#include <utility>

namespace {

constexpr int GridColumns = int(LoanRules::ScheduleColumns.size());
// Widths by column. The array takes its size from ScheduleColumns: one more heading there would
// still compile and leave its column at width 0, while one fewer would not compile.
constexpr std::array<int, GridColumns> GridColumnWidths = {50, 130, 100, 100, 100, 120};

// Creates a control as the form's designer placed it: named, at its place
// in its parent, in its font.
template <typename Control, typename... Args>
Control *Place(QWidget *parent, const char *name, const QRect &geometry, const QFont &font,
               Args &&...args)
{
    // The parent goes last, after the forwarded arguments, so a control placed this way needs a
    // constructor in that order, as QLabel(text, parent) has. The parent then owns the control.
    auto *control = new Control(std::forward<Args>(args)..., parent);
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(geometry);
    control->setFont(font);
    return control;
}

// Reads one typed amount: blank, not a number, or outside [low, high] each
// show their box and give nothing. A number that converts is stored before
// its range is tested.
std::optional<Extended> ReadAmount(QWidget *window, const QString &typed, Extended &store,
                                   Extended low, Extended high, const QString &blankMessage,
                                   const QString &wrongMessage)
{
    // Tested before the conversion, so that text with nothing left after stripping gets the blank
    // message rather than the wrong-number one.
    if (StrippedText(typed).isEmpty()) {
        ShowErrorBox(window, blankMessage);
        return std::nullopt;
    }
    const std::optional<Extended> value = TypedNumber(typed);
    // An out-of-range number therefore stays in store although the caller gets nothing. Callers
    // must stop on an empty result instead of going on with store.
    if (value)
        store = *value;
    // The missing value is tested first, since the comparisons dereference it. Both bounds
    // themselves are accepted.
    if (!value || *value < low || *value > high) {
        ShowErrorBox(window, wrongMessage);
        return std::nullopt;
    }
    return value;
}

} // namespace

Tfrm_mivo::Tfrm_mivo(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frm_mivo"));
    setWindowTitle(
        QStringLiteral("Orvandel " MIVO_COMPANY_URL "（房产融资、企业融资、项目融资、短期拆借）"));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);

    // Qt's controls measure their font as they are made (a line edit lays
    // out its text, a grid header its height): made under the font they are
    // all given right after rather than the form's, they load no font that
    // nothing on the window draws with.
    setFont(SongFont(16));
    // The output area comes first because it makes Panel1, the parent of the controls that
    // createPanelControls places. Tab order and connections need all of them to exist.
    createOutputArea();
    createPanelControls();
    setFont(SansSerifFont(11));
    setTabOrders();
    connectButtons();

    move(88, 126);
    resize(889, 453);
    // Every control of the panel stays in view, with a strip of the output.
    setMinimumSize(PanelWidth + MinimumOutputWidth, MinimumClientHeight);
    // Works from the position, size and minimum size set just above, so it has to follow them.
    fitOnScreen();
    // Button1 is also where the chain in setTabOrders begins; changeEvent later makes this focus
    // visible.
    Button1->setFocus(Qt::OtherFocusReason);

    FormCreate();
}

void Tfrm_mivo::createOutputArea()
{
    const QFont song = SongFont(16);
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);

    // Made after Bevel1 and therefore stacked above it, which matters because layOutClientArea
    // gives them the same rectangle. Grid and report both start hidden, so only the bevel shows
    // until a calculation.
    StringGrid1 = new StringGrid(this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setFont(song);
    // The columns must exist before FormCreate sets their widths and headings. The two rows are a
    // starting size that FillGrid replaces.
    StringGrid1->setColCount(GridColumns);
    StringGrid1->setRowCount(2);
    StringGrid1->setDefaultRowHeight(24);
    StringGrid1->hide();

    RichEdit1 = new RichEdit(this);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setFont(song);
    RichEdit1->hide();
}

void Tfrm_mivo::createPanelControls()
{
    const QFont song = SongFont(16);
    const QRect label1(16, 128, 80, 16), label2(16, 96, 64, 16), label3(149, 56, 11, 21);
    Label1 = Place<QLabel>(Panel1, "Label1", label1, song, QStringLiteral("贷款期数："));
    Label2 = Place<QLabel>(Panel1, "Label2", label2, song, QStringLiteral("起贷日："));
    Label3 = Place<QLabel>(Panel1, "Label3", label3, SongFont(21), QStringLiteral("%"));

    LabeledEdit1 = Place<LabeledEdit>(Panel1, "LabeledEdit1", QRect(88, 24, 97, 24), song);
    LabeledEdit1->setMaxLength(13);
    LabeledEdit1->setLabelText(QStringLiteral("本金："));

    LabeledEdit2 = Place<LabeledEdit>(Panel1, "LabeledEdit2", QRect(88, 56, 57, 24), song);
    // Leaves the length practically unlimited; what bounds the rate is the range test in
    // CheckAndCalc.
    LabeledEdit2->setMaxLength(std::numeric_limits<int>::max());
    LabeledEdit2->setLabelText(QStringLiteral("年利率："));

    DateTimePicker1 =
        Place<DateTimePicker>(Panel1, "DateTimePicker1", QRect(87, 87, 122, 24), song);
    Label2->setBuddy(DateTimePicker1);

    SpinEdit1 = Place<SpinEdit>(Panel1, "SpinEdit1", QRect(87, 121, 50, 26), song);
    // CheckAndCalc takes PeriodCount straight from this control without a check of its own, so
    // this range is what keeps it between 1 and 999. It is set before the value, so that 100 is
    // measured against it.
    SpinEdit1->setRange(1, 999);
    SpinEdit1->setMaxLength(3);
    SpinEdit1->setValue(100);
    Label1->setBuddy(SpinEdit1);
    // Follows the placing of both controls because it is given their left edges, 87 for each.
    KeepCaptionInView(Label1, SpinEdit1->x());
    KeepCaptionInView(Label2, DateTimePicker1->x());

    RadioGroup1 = Place<RadioGroup>(Panel1, "RadioGroup1", QRect(16, 160, 145, 105), song);
    RadioGroup1->setTitle(QStringLiteral("还款方式"));
    // The order matters: CheckAndCalc takes index 0 as equal instalments and index 1 as decreasing
    // ones.
    RadioGroup1->setItems({QStringLiteral("按月等额还款"), QStringLiteral("按月递减还款")});
    RadioGroup1->setItemIndex(0);

    const QRect button1(16, 280, 75, 25), button2(16, 312, 75, 25), button3(16, 344, 75, 25);
    Button1 = Place<QPushButton>(Panel1, "Button1", button1, song, QStringLiteral("试算"));
    Button2 = Place<QPushButton>(Panel1, "Button2", button2, song, QStringLiteral("打印"));
    Button3 = Place<QPushButton>(Panel1, "Button3", button3, song, QStringLiteral("退出"));
    ExportButton = Place<QPushButton>(Panel1, "ExportButton", QRect(104, 312, 75, 25), song,
                                      QStringLiteral("导出…"));
    PlanButton = Place<QPushButton>(Panel1, "PlanButton", QRect(104, 280, 75, 25), song,
                                    QStringLiteral("方案…"));

    for (QPushButton *button : {Button1, Button2, Button3, ExportButton, PlanButton})
        EnterClicksButton::install(button);
}

void Tfrm_mivo::setTabOrders()
{
    // Each call puts its second widget right after its first, so the calls form one chain and must
    // stay in sequence. A new control has to be linked in on both sides.
    setTabOrder(Button1, Button3);
    setTabOrder(Button3, LabeledEdit1);
    setTabOrder(LabeledEdit1, DateTimePicker1);
    setTabOrder(DateTimePicker1, LabeledEdit2);
    setTabOrder(LabeledEdit2, SpinEdit1);
    // The radio buttons are linked one by one, with previous ending on the last of them, so the
    // chain goes on to Button2 however many items the group has.
    QWidget *previous = SpinEdit1;
    for (QWidget *item : RadioGroup1->itemButtons()) {
        setTabOrder(previous, item);
        previous = item;
    }
    setTabOrder(previous, Button2);
    setTabOrder(Button2, ExportButton);
    setTabOrder(ExportButton, PlanButton);
    setTabOrder(PlanButton, StringGrid1);
    setTabOrder(StringGrid1, RichEdit1);
}

void Tfrm_mivo::connectButtons()
{
    // Runs each handler inside runReportingErrors, so a button added later should be connected
    // through this helper too.
    const auto handle = [this](QPushButton *button, void (Tfrm_mivo::*handler)()) {
        connect(button, &QPushButton::clicked, this,
                [this, handler] { Application::runReportingErrors([&] { (this->*handler)(); }); });
    };
    handle(Button1, &Tfrm_mivo::Button1Click);
    handle(Button2, &Tfrm_mivo::Button2Click);
    handle(Button3, &Tfrm_mivo::Button3Click);

    handle(ExportButton, &Tfrm_mivo::exportSchedule);
    // One action serves the context menus of both views. It is connected by hand because handle
    // accepts only push buttons, but it takes the same route through runReportingErrors.
    auto *exportAction = new QAction(QStringLiteral("导出…"), this);
    connect(exportAction, &QAction::triggered, this,
            [this] { Application::runReportingErrors([this] { exportSchedule(); }); });
    StringGrid1->addContextAction(exportAction);
    RichEdit1->addContextAction(exportAction);
    handle(PlanButton, &Tfrm_mivo::openPlanner);
}

void Tfrm_mivo::FormCreate()
{
    // Row 0 holds the headings. FillGrid writes them again, since it replaces the contents of the
    // whole grid.
    for (int column = 0; column < GridColumns; ++column) {
        StringGrid1->setColWidth(column, GridColumnWidths[column]);
        StringGrid1->setCell(column, 0, QString::fromUtf8(LoanRules::ScheduleColumns[column]));
    }
    DateTimePicker1->setDate(QDate::currentDate());
}

void Tfrm_mivo::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The focus shows from the start, on the first control of the tab order.
    // Styles draw it only after keyboard navigation, and activating the
    // window counts as the opposite, so this follows the activation.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !m_focusShown) {
        // Set before the timer is started, so this happens once in the window's life; later
        // activations leave the focus drawing to the style.
        m_focusShown = true;
        // A zero delay runs this when control is back in the event loop, after the activation has
        // been dealt with. With the window as context, the call is dropped if the window is
        // destroyed first. The update repaints so that the style sees the attribute.
        QTimer::singleShot(0, this, [this] {
            setAttribute(Qt::WA_KeyboardFocusChange);
            update();
        });
    }
}

void Tfrm_mivo::closeEvent(QCloseEvent *event)
{
    // Closing this window ends the program: the planner's unsaved plan is
    // asked about first.
    if (Planner && Planner->isVisible()) {
        // A refusal ignores the event, so the window stays open and the base class is not reached.
        // A planner that is hidden is not asked about.
        if (!Planner->mayDropPlan(QStringLiteral("退出程序前"))) {
            event->ignore();
            return;
        }
        // Settled: the program's end closes no window to ask again.
        Planner->hide();
    }
    QWidget::closeEvent(event);
}

void Tfrm_mivo::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layOutClientArea();
}

void Tfrm_mivo::layOutClientArea()
{
    Panel1->setGeometry(0, 0, PanelWidth, height());
    // The output takes what the panel leaves: at 889 by 453 it starts at x 225 and is 664 wide.
    // The maximum keeps the width from going negative in a window narrower than the panel.
    const QRect output(PanelWidth, 0, std::max(0, width() - PanelWidth), height());
    Bevel1->setGeometry(output);
    StringGrid1->setGeometry(output);
    RichEdit1->setGeometry(output);
}

void Tfrm_mivo::fitOnScreen()
{
    // The window's outer size at its place, with the title bar and borders
    // of the desktop it was laid out for.
    const QMargins frame(4, 23, 4, 4);
    // There is no screen at the position when it lies outside all of them; the primary screen then
    // stands in, and without any screen the window stays as it is.
    const QScreen *screen = QGuiApplication::screenAt(pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect room = screen->availableGeometry();
    // 889 by 453 with margins of 4, 23, 4 and 4 gives an outer size of 897 by 480. If that fits at
    // the current position, nothing is changed.
    const QSize outer = size().grownBy(frame);
    if (room.contains(QRect(pos(), outer)))
        return;

    // Moved so that the whole window is on the screen, and made smaller
    // only as far as it must.
    const QSize fitted = outer.boundedTo(room.size()).shrunkBy(frame).expandedTo(minimumSize());
    const QSize fittedOuter = fitted.grownBy(frame);
    // QRect::right() is left plus width minus 1, hence the added 1. In the 800 by 600 example x
    // becomes 0 and y becomes 120. The inner maximum keeps the upper limit from falling below the
    // lower, which std::clamp does not allow; a window larger than the screen then starts at its
    // top left corner.
    const int x = std::clamp(pos().x(), room.left(),
                             std::max(room.left(), room.right() + 1 - fittedOuter.width()));
    const int y = std::clamp(pos().y(), room.top(),
                             std::max(room.top(), room.bottom() + 1 - fittedOuter.height()));
    resize(fitted);
    move(x, y);
}

void Tfrm_mivo::openPlanner()
{
    // A rejected input stops here, because prefill below takes the principal and rate that this
    // call stores.
    if (!CheckAndCalc())
        return;
    // Made on first use and kept afterwards, with this window as its owner.
    if (!Planner)
        Planner = new PlannerWindow(this);
    // The planner always opens on the loan now in the main window; a plan
    // with events is dropped only when the clerk agrees.
    const bool keep = Planner->isVisible() && Planner->hasEvents() &&
                      !AskConfirmation(this, QStringLiteral("方案试算中已有提前还款或利率调整，"
                                                            "改用主窗口的贷款重新试算吗?"));
    if (!keep)
        Planner->prefill({uDStruct::Principal, uDStruct::AnnualRate, DateTimePicker1->date(),
                          SpinEdit1->value(), RadioGroup1->itemIndex()});
    Planner->show();
    Planner->raise();
    Planner->activateWindow();
}

void Tfrm_mivo::exportSchedule()
{
    // The same 试算 as the button, its boxes included, so that what is saved
    // is what the grid shows; a rejected input stops here.
    if (!CheckAndCalc())
        return;
    FillGrid();
    // For a start date of 1 May 2024 the suggested name is 按揭月供表-2024-05-01.xlsx.
    const QString suggested =
        QStringLiteral("按揭月供表-%1.xlsx")
            .arg(DateTimePicker1->date().toString(QStringLiteral("yyyy-MM-dd")));
    // The content is built by the callback for the format it is handed, as the PDF needs report
    // lines and the other formats need a table.
    ScheduleExporter::exportTo(
        this, suggested, [this](ScheduleExporter::Format format) { return exportContent(format); });
}

ScheduleExporter::Content Tfrm_mivo::exportContent(ScheduleExporter::Format format) const
{
    using namespace uDStruct;
    ScheduleExporter::Content content;
    content.documentTitle = QStringLiteral("Zelvane银行深圳分行按揭月供表");
    content.reportFont = RichEdit1->font();
    // A PDF carries the same lines as the printed report and leaves the table unset.
    if (format == ScheduleExporter::Format::Pdf) {
        content.reportLines =
            ScheduleReportLines(LabeledEdit1->text(), LabeledEdit2->text(),
                                DateTimePicker1->oleDateTime(), RadioGroup1->itemIndex());
        return content;
    }
    // Both amounts go along twice, as the text typed and as the number read from it. The numbers
    // are those of the last CheckAndCalc, while the texts are read from the controls now, so the
    // two agree only if nothing was edited in between.
    const ScheduleInputs inputs{StrippedText(LabeledEdit1->text()).toStdString(),
                                Principal,
                                StrippedText(LabeledEdit2->text()).toStdString(),
                                AnnualRate,
                                StartDate,
                                RepayMethod};
    content.table = MakeScheduleTable(inputs, Schedule, PeriodCount, TotalPrincipal, TotalInterest,
                                      TotalPayment, LocaleDecimalSeparator());
    return content;
}

void Tfrm_mivo::Button1Click()
{
    if (CheckAndCalc())
        FillGrid();
}

void Tfrm_mivo::Button3Click()
{
    // Goes through closeEvent, so the planner's question is asked here as well.
    close();
}

void Tfrm_mivo::Button2Click()
{
    if (!CheckAndCalc())
        return;
    // The report is built and shown before the question, so it stays on screen when the clerk
    // answers no.
    BuildReport();
    if (AskConfirmation(this, QStringLiteral("打印机准备好了吗?")))
        RichEdit1->print(QStringLiteral("Zelvane银行深圳分行按揭月供表"));
}

bool Tfrm_mivo::CheckAndCalc()
{
    using namespace uDStruct;

    using namespace LoanRules;
    // The first refused amount ends the check, so at most one box appears. By then the shared
    // amounts may already have changed while the schedule is still the previous one, which is why
    // callers must not use either after false.
    if (!ReadAmount(this, LabeledEdit1->text(), Principal, MinPrincipal, MaxPrincipal,
                    QString::fromStdString(BlankMessage("本金")),
                    QString::fromStdString(WrongMessage("本金"))))
        return false;
    if (!ReadAmount(this, LabeledEdit2->text(), AnnualRate, MinAnnualRate, MaxAnnualRate,
                    QString::fromStdString(BlankMessage("年利率")),
                    QString::fromStdString(WrongMessage("年利率"))))
        return false;

    // Stored before the calculation, as the two calculating functions take no arguments.
    StartDate = DateTimePicker1->oleDateTime();
    PeriodCount = SpinEdit1->value();
    RepayMethod = RadioGroup1->itemIndex();

    if (RepayMethod == 0)
        CalcEqualInstalment();
    else if (RepayMethod == 1)
        CalcDecreasingInstalment();
    return true;
}

void Tfrm_mivo::FillGrid()
{
    using namespace uDStruct;

    // One heading row, one row per period and one row of totals: 100 periods give 102 rows, or 612
    // cells.
    const int rows = PeriodCount + 2;
    QStringList cells;
    cells.reserve(qsizetype(rows) * GridColumns);
    for (const char *header : LoanRules::ScheduleColumns)
        cells << QString::fromUtf8(header);
    for (int k = 1; k <= PeriodCount; ++k) {
        // The periods are read from index 1 up to and including PeriodCount.
        const RecYueGong &entry = Schedule[static_cast<std::size_t>(k)];
        cells << QString::number(entry.PeriodNo) << DateString(entry.DueDate)
              << ShownMoneyString(entry.PrincipalPart) << ShownMoneyString(entry.InterestPart)
              << ShownMoneyString(entry.Payment) << ShownMoneyString(entry.Remaining);
    }
    // The empty strings hold the places of the date and the remaining balance. The list is flat,
    // row after row, so a missing cell would shift all that follow.
    cells << QStringLiteral("合计") << QString() << ShownMoneyString(TotalPrincipal)
          << ShownMoneyString(TotalInterest) << ShownMoneyString(TotalPayment) << QString();

    StringGrid1->setCells(GridColumns, rows, cells);
    RichEdit1->hide();
    StringGrid1->show();
}

void Tfrm_mivo::BuildReport()
{
    using namespace uDStruct;

    // Read afresh from the control, like the other arguments; directly after CheckAndCalc it is
    // the value already stored.
    RepayMethod = RadioGroup1->itemIndex();
    RichEdit1->setLines(ScheduleReportLines(LabeledEdit1->text(), LabeledEdit2->text(),
                                            DateTimePicker1->oleDateTime(), RepayMethod));
    RichEdit1->show();
    StringGrid1->hide();
}
