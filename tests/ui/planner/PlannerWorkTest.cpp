#include "ContractLoanForm.h"
#include "ContractPlanner.h"
#include "DateTimePicker.h"
#include "FileDialogAnswer.h"
#include "LabeledEdit.h"
#include "PlannerWindow.h"
#include "SpinEdit.h"
#include "UiTestMain.h"
#include "WindowFixture.h"
#include "mivo1.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <functional>
#include <optional>

// What the clerk has typed into the planner is not lost by a slip: a plan
// with unsaved changes is asked about before it goes, and the mouse wheel
// changes only the box the clerk is using.
class PlannerWorkTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void unsavedPlanIsAskedAbout_data();
    void unsavedPlanIsAskedAbout();
    void wheelChangesOnlyTheFocusedBox();

private:
    PlannerWindow *openPlanner();

    WindowFixture m_ui;
    std::optional<QTemporaryDir> m_folder;
};

namespace {

enum class Drop
{
    CloseButton, // 关闭
    WindowClose, // the window's own close, as its title bar's
    Quit,        // the main window closed, which ends the program
    OpenPlan,    // 打开方案…
};

} // namespace

Q_DECLARE_METATYPE(Drop)

void PlannerWorkTest::init()
{
    m_folder.emplace();
    qputenv("XDG_DATA_HOME", m_folder->path().toLocal8Bit());
    m_ui.open();
}

void PlannerWorkTest::cleanup()
{
    m_ui.close();
    m_folder.reset();
}

PlannerWindow *PlannerWorkTest::openPlanner()
{
    m_ui.window->LabeledEdit1->setText(QStringLiteral("300000"));
    m_ui.window->LabeledEdit2->setText(QStringLiteral("4.9"));
    m_ui.window->SpinEdit1->setValue(360);
    m_ui.window->DateTimePicker1->setDate(QDate(2026, 1, 5));
    QTest::mouseClick(m_ui.window->PlanButton, Qt::LeftButton);
    return m_ui.window->Planner;
}

void PlannerWorkTest::unsavedPlanIsAskedAbout_data()
{
    QTest::addColumn<Drop>("drop");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    const struct
    {
        const char *name;
        Drop drop;
        const char *before;
    } drops[] = {{"关闭", Drop::CloseButton, "关闭前"},
                 {"window closed", Drop::WindowClose, "关闭前"},
                 {"quitting", Drop::Quit, "退出程序前"},
                 {"打开方案…", Drop::OpenPlan, "打开另一个方案前"}};
    const struct
    {
        const char *name;
        QMessageBox::StandardButton answer;
    } answers[] = {{"取消", QMessageBox::Cancel},
                   {"不保存", QMessageBox::Discard},
                   {"保存", QMessageBox::Save}};
    for (const auto &d : drops) {
        for (const auto &a : answers) {
            // Saving and then opening would need two file dialogs answered in
            // turn; saving is shown by the others.
            if (d.drop == Drop::OpenPlan && a.answer == QMessageBox::Save)
                continue;
            QTest::addRow("%s, %s", d.name, a.name)
                << d.drop << QString::fromUtf8(d.before) << a.answer;
        }
    }
}

void PlannerWorkTest::unsavedPlanIsAskedAbout()
{
    QFETCH(Drop, drop);
    QFETCH(QString, before);
    QFETCH(QMessageBox::StandardButton, answer);
    PlannerWindow *planner = openPlanner();
    QVERIFY(planner);
    const QString other = m_folder->filePath(QStringLiteral("其他.mivoplan"));
    planner->savePlan(other);

    const std::function<void()> dropIt = [&] {
        switch (drop) {
        case Drop::CloseButton:
            QTest::mouseClick(planner->closeButton, Qt::LeftButton);
            break;
        case Drop::WindowClose:
            planner->close();
            break;
        case Drop::Quit:
            m_ui.window->close();
            break;
        case Drop::OpenPlan:
            QTest::mouseClick(planner->openButton, Qt::LeftButton);
            break;
        }
    };
    const auto gone = [&] {
        return drop == Drop::Quit       ? !m_ui.window->isVisible()
               : drop == Drop::OpenPlan ? planner->commercialPrincipal->text() == "300000"
                                        : !planner->isVisible();
    };

    // A plan as it came from the main window, or as saved, goes without a
    // question.
    if (drop != Drop::OpenPlan) {
        QVERIFY(!planner->hasUnsavedChanges());
        dropIt();
        QVERIFY(gone());
        QVERIFY(m_ui.boxes->takeBoxes().isEmpty());
        if (drop == Drop::Quit)
            m_ui.window->show();
        planner = openPlanner();
    }

    // The clerk changes it.
    planner->commercialPrincipal->setText(QStringLiteral("800000"));
    QVERIFY(planner->hasUnsavedChanges());
    const QString saved = m_folder->filePath(QStringLiteral("新方案.mivoplan"));
    std::optional<FileDialogAnswer> dialog;
    if (answer == QMessageBox::Save)
        dialog.emplace(saved);
    else if (answer == QMessageBox::Discard && drop == Drop::OpenPlan)
        dialog.emplace(other);
    m_ui.boxes->expect({answer});
    dropIt();
    const QList<ModalBoxWatcher::Box> boxes = m_ui.boxes->takeBoxes();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, QStringLiteral("方案有改动，尚未保存。%1要保存吗？").arg(before));
    // In the order the desktop lays such buttons out.
    QStringList buttons = boxes[0].buttons;
    buttons.sort();
    QStringList expected = {QStringLiteral("保存"), QStringLiteral("不保存"),
                            QStringLiteral("取消")};
    expected.sort();
    QCOMPARE(buttons, expected);

    if (answer == QMessageBox::Cancel) {
        // Nothing goes, and no dialog opened.
        QVERIFY(!gone());
        QVERIFY(planner->isVisible() && m_ui.window->isVisible());
        QCOMPARE(planner->commercialPrincipal->text(), QStringLiteral("800000"));
        QVERIFY(planner->hasUnsavedChanges());
        return;
    }
    // 保存 asks for the file; 不保存 goes on to what the clerk asked for.
    if (dialog)
        QVERIFY(dialog->opened);
    QVERIFY(gone());
    if (answer == QMessageBox::Save) {
        QVERIFY(QFile::exists(saved));
        QVERIFY(!planner->openPlan(saved));
        QCOMPARE(planner->commercialPrincipal->text(), QStringLiteral("800000"));
    }
}

// The wheel over a box that does not have the focus leaves its value, and
// does not give it the focus; over the focused box it changes the value.
void PlannerWorkTest::wheelChangesOnlyTheFocusedBox()
{
    PlannerWindow *planner = openPlanner();
    QVERIFY(planner);
    planner->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(planner));
    const auto wheel = [](QWidget *box) {
        const QPointF at(box->width() / 2.0, box->height() / 2.0);
        QWheelEvent event(at, box->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(box, &event);
    };
    const auto value = [](QWidget *box) {
        if (auto *combo = qobject_cast<QComboBox *>(box))
            return QString::number(combo->currentIndex());
        return qobject_cast<QAbstractSpinBox *>(box)->text();
    };
    const auto check = [&](QWidget *box, QWidget *elsewhere) {
        elsewhere->setFocus();
        QTRY_VERIFY(elsewhere->hasFocus());
        const QString before = value(box);
        wheel(box);
        QCOMPARE(value(box), before);
        QVERIFY(!box->hasFocus());
        box->setFocus();
        QTRY_VERIFY(box->hasFocus());
        wheel(box);
        QVERIFY2(value(box) != before, qPrintable(box->objectName()));
    };
    planner->repayMethod->setCurrentIndex(1); // the wheel up goes to the first
    for (QWidget *box : std::initializer_list<QWidget *>{planner->periodCount, planner->startDate,
                                                         planner->repayMethod})
        check(box, planner->commercialPrincipal);
    // The contract's form, made when first shown, behaves the same.
    planner->basis->setCurrentIndex(1);
    ContractLoanForm *form = planner->contract->form();
    form->method->setCurrentIndex(1);
    for (QWidget *box : std::initializer_list<QWidget *>{
             form->periodCount, form->loanFields[0].firstDue, form->method})
        check(box, form->loanFields[0].principal);
}

MIVO_UI_TEST_MAIN(PlannerWorkTest)
#include "PlannerWorkTest.moc"
