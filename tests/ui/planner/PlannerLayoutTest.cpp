#include "DateTimePicker.h"
#include "LabeledEdit.h"
#include "RadioGroup.h"
#include "SpinEdit.h"
#include "StringGrid.h"
#include "UiTestMain.h"
#include "WindowFixture.h"
#include "mivo1.h"
#include "planner/PlannerWindow.h"
#include "planner/contract/ContractLoanForm.h"
#include "planner/contract/ContractPlanner.h"
#include "planner/period/PeriodPlanner.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <optional>

// The planner as it opens on the screens of the counters (each run of this
// test has one: a laptop's 1366 × 768, a monitor's 1600 × 1000 at 150 %):
// the schedule shows every column where the screen is wide enough for it,
// and no caption, choice or button shows its text cut, on any tab, in
// either 计息口径.
class PlannerLayoutTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void scheduleShowsEveryColumn();
    void resultsTakeTheWidthTheInputsLeave();
    void noTextIsCut();
    void switchingTheBasisKeepsTheSize();

private:
    PlannerWindow *openPlanner();

    WindowFixture m_ui;
    std::optional<QTemporaryDir> m_dataHome;
};

void PlannerLayoutTest::init()
{
    m_dataHome.emplace();
    qputenv("XDG_DATA_HOME", m_dataHome->path().toLocal8Bit());
    m_ui.open();
}

void PlannerLayoutTest::cleanup()
{
    m_ui.close();
}

PlannerWindow *PlannerLayoutTest::openPlanner()
{
    m_ui.window->LabeledEdit1->setText(QStringLiteral("900000"));
    m_ui.window->LabeledEdit2->setText(QStringLiteral("4.9"));
    m_ui.window->SpinEdit1->setValue(360);
    m_ui.window->DateTimePicker1->setDate(QDate(2026, 1, 5));
    m_ui.window->RadioGroup1->setItemIndex(0);
    QTest::mouseClick(m_ui.window->PlanButton, Qt::LeftButton);
    PlannerWindow *planner = m_ui.window->Planner;
    if (planner && !QTest::qWaitForWindowExposed(planner))
        return nullptr;
    return planner;
}

namespace {

// Every column of a grid stands inside its visible part.
bool ShowsEveryColumn(const StringGrid *grid)
{
    return grid->horizontalHeader()->length() <= grid->viewport()->width();
}

QString ColumnsText(const StringGrid *grid)
{
    return QStringLiteral("columns %1 px in a view of %2 px")
        .arg(grid->horizontalHeader()->length())
        .arg(grid->viewport()->width());
}

// What a closed choice box adds round its text (frame, arrow), as such a
// box measures itself.
int ChoiceChrome(const QComboBox *like)
{
    QComboBox probe;
    probe.setFont(like->font());
    probe.addItem(QStringLiteral("期"));
    return probe.sizeHint().width() -
           probe.fontMetrics().boundingRect(QStringLiteral("期")).width();
}

// The texts a widget shows in one line that do not fit in it, each named.
QStringList CutTexts(QWidget *top)
{
    QStringList cut;
    const auto check = [&cut](QWidget *widget, const QString &text, int room) {
        if (text.isEmpty())
            return;
        const int needed = widget->fontMetrics().horizontalAdvance(text);
        if (needed > room)
            cut << QStringLiteral("%1 “%2” %3/%4")
                       .arg(QString::fromLatin1(widget->metaObject()->className()), text)
                       .arg(room)
                       .arg(needed);
    };
    for (QWidget *widget : top->findChildren<QWidget *>()) {
        if (!widget->isVisible() || widget->window() != top)
            continue;
        if (auto *label = qobject_cast<QLabel *>(widget); label && !label->wordWrap()) {
            check(label, label->text(), label->contentsRect().width());
        } else if (auto *button = qobject_cast<QPushButton *>(widget)) {
            // The style's frame and padding on either side.
            check(button, button->text(), button->width() - 8);
        } else if (auto *choice = qobject_cast<QComboBox *>(widget)) {
            // Measured as the box measures its items: by their ink.
            const int needed = choice->fontMetrics().boundingRect(choice->currentText()).width() +
                               ChoiceChrome(choice);
            if (needed > choice->width())
                cut << QStringLiteral("QComboBox “%1” %2/%3")
                           .arg(choice->currentText())
                           .arg(choice->width())
                           .arg(needed);
        } else if (auto *edit = qobject_cast<QLineEdit *>(widget);
                   edit && edit->text().isEmpty() && edit->parentWidget() &&
                   !qobject_cast<QAbstractSpinBox *>(edit->parentWidget())) {
            check(edit, edit->placeholderText(), edit->width() - 6);
        }
    }
    return cut;
}

} // namespace

// On a laptop's screen, under either 计息口径, the schedule shows all its
// columns, and 对比 all its plans, without scrolling sideways.
void PlannerLayoutTest::scheduleShowsEveryColumn()
{
    PlannerWindow *planner = openPlanner();
    QVERIFY(planner);
    if (planner->screen()->availableGeometry().width() < 1300)
        QSKIP("the screen is narrower than a laptop's");
    for (const int basis : {0, 1}) {
        planner->basis->setCurrentIndex(basis);
        planner->tabs->setCurrentIndex(0);
        QTRY_VERIFY2(ShowsEveryColumn(planner->scheduleGrid),
                     qPrintable(ColumnsText(planner->scheduleGrid)));
        QCOMPARE(planner->scheduleGrid->horizontalScrollBar()->maximum(), 0);
        planner->tabs->setCurrentIndex(
            planner->tabs->indexOf(planner->comparison()->parentWidget()));
        QTRY_VERIFY2(ShowsEveryColumn(planner->comparison()),
                     qPrintable(ColumnsText(planner->comparison())));
    }
}

// A narrower window narrows the results, never the inputs; the handle
// between them stays where the clerk dragged it, whichever basis shows.
void PlannerLayoutTest::resultsTakeTheWidthTheInputsLeave()
{
    PlannerWindow *planner = openPlanner();
    QVERIFY(planner);
    auto *panes = planner->findChild<QSplitter *>(QStringLiteral("PlannerPanes"));
    QVERIFY(panes);
    planner->basis->setCurrentIndex(1);
    QTest::qWait(50);
    const QList<int> before = panes->sizes();
    QCOMPARE(before.size(), 2);
    planner->resize(planner->width() - 60, planner->height());
    QTRY_COMPARE(panes->sizes().at(0), before.at(0));
    QCOMPARE(panes->sizes().at(1), before.at(1) - 60);

    const int dragged = before.at(0) + 30;
    panes->setSizes({dragged, panes->sizes().at(0) + panes->sizes().at(1) - dragged});
    emit panes->splitterMoved(dragged, 1);
    planner->basis->setCurrentIndex(0);
    QTest::qWait(50);
    QCOMPARE(panes->sizes().at(0), dragged);
}

// No caption, choice, button or empty box's hint is cut, on any tab, in
// either 计息口径.
void PlannerLayoutTest::noTextIsCut()
{
    PlannerWindow *planner = openPlanner();
    QVERIFY(planner);
    for (const int basis : {0, 1}) {
        planner->basis->setCurrentIndex(basis);
        if (basis == 1) {
            // The longest choices the form offers.
            ContractLoanForm *form = planner->contract->form();
            form->loanFields[0].rateMode->setCurrentIndex(1);
            form->loanFields[0].repricing->setCurrentIndex(1);
            form->interestRounding->setCurrentIndex(0);
            form->instalmentRounding->setCurrentIndex(1);
        }
        for (int tab = 0; tab < planner->tabs->count(); ++tab) {
            planner->tabs->setCurrentIndex(tab);
            QTest::qWait(20);
            const QRect room = planner->screen()->availableGeometry();
            QVERIFY2(room.contains(planner->frameGeometry()),
                     qPrintable(QStringLiteral("%1 · %2: %3×%4 in %5×%6")
                                    .arg(planner->basis->currentText(), planner->tabs->tabText(tab))
                                    .arg(planner->frameGeometry().width())
                                    .arg(planner->frameGeometry().height())
                                    .arg(room.width())
                                    .arg(room.height())));
            // Under 按合同入账 the form stands whole beside any tab.
            if (basis == 1) {
                QWidget *form = planner->contract->form();
                QScrollArea *scroll = nullptr;
                for (QWidget *up = form; up && !scroll; up = up->parentWidget())
                    scroll = qobject_cast<QScrollArea *>(up);
                QVERIFY(scroll);
                QTRY_VERIFY2(scroll->verticalScrollBar()->maximum() == 0,
                             qPrintable(QStringLiteral("%1: the form scrolls by %2 px")
                                            .arg(planner->tabs->tabText(tab))
                                            .arg(scroll->verticalScrollBar()->maximum())));
            }
            const QStringList cut = CutTexts(planner);
            QVERIFY2(cut.isEmpty(),
                     qPrintable(QStringLiteral("%1 · %2: %3")
                                    .arg(planner->basis->currentText(), planner->tabs->tabText(tab),
                                         cut.join(QStringLiteral("; ")))));
        }
    }
}

// The window the planner opens at stays as it is when the clerk switches
// the 计息口径, there and back, the first time and later, on every tab.
void PlannerLayoutTest::switchingTheBasisKeepsTheSize()
{
    PlannerWindow *planner = openPlanner();
    QVERIFY(planner);
    // A 组合贷款: the contract's form shows both loans.
    planner->periods->fundPrincipal->setText(QStringLiteral("300000"));
    planner->periods->fundRate->setText(QStringLiteral("3.1"));
    QTest::qWait(50); // the fit once the frame is known
    const QSize opened = planner->size();
    for (int tab = 0; tab < planner->tabs->count(); ++tab) {
        planner->tabs->setCurrentIndex(tab);
        for (const int basis : {1, 0, 1, 0}) {
            planner->basis->setCurrentIndex(basis);
            QTest::qWait(100);
            QVERIFY2(planner->size() == opened,
                     qPrintable(QStringLiteral("%1 · %6: %2×%3, opened at %4×%5")
                                    .arg(planner->basis->currentText())
                                    .arg(planner->width())
                                    .arg(planner->height())
                                    .arg(opened.width())
                                    .arg(opened.height())
                                    .arg(planner->tabs->tabText(tab))));
        }
    }
}

MIVO_UI_TEST_MAIN(PlannerLayoutTest)
#include "PlannerLayoutTest.moc"
