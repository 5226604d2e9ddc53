#include "DateTimePicker.h"
#include "FileDialogAnswer.h"
#include "LabeledEdit.h"
#include "SaveFileDialog.h"
#include "SpinEdit.h"
#include "StringGrid.h"
#include "TermSpinBox.h"
#include "TypedDateEdit.h"
#include "UiTestMain.h"
#include "WindowFixture.h"
#include "mivo1.h"
#include "planner/OpenPlanner.h"
#include "planner/PastedStatement.h"
#include "planner/PlannerWindow.h"
#include "planner/contract/ContractEventsModel.h"
#include "planner/contract/ContractLoanForm.h"
#include "planner/contract/ContractPlanner.h"
#include "planner/events/HousePriceFields.h"
#include "planner/reconcile/ReconcilePage.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <functional>
#include <optional>
#include <utility>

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
    void firstRowTakesWhatItCanTell_data();
    void firstRowTakesWhatItCanTell();
    void takeThatChangesNothingLeavesNothingToUndo();
    void saveStartsAtThePlansOwnFile();
    void houseLoanLineFollowsThePrincipal_data();
    void houseLoanLineFollowsThePrincipal();
    void questionsAreAskedInThePlannersWords();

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
    return OpenPlanner(*m_ui.window, QStringLiteral("300000"), QStringLiteral("4.9"), 360,
                       QDate(2026, 1, 5));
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
               : drop == Drop::OpenPlan ? planner->periods->commercialPrincipal->text() == "300000"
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
    planner->periods->commercialPrincipal->setText(QStringLiteral("800000"));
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
    QCOMPARE(boxes[0].title, QStringLiteral("方案试算"));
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
        QCOMPARE(planner->periods->commercialPrincipal->text(), QStringLiteral("800000"));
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
        QCOMPARE(planner->periods->commercialPrincipal->text(), QStringLiteral("800000"));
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
    planner->periods->repayMethod->setCurrentIndex(1); // the wheel up goes to the first
    for (QWidget *box : std::initializer_list<QWidget *>{planner->periods->periodCount,
                                                         planner->periods->repayMethod})
        check(box, planner->periods->commercialPrincipal);
    // A date is typed whole: the wheel never changes it, focused or not.
    const QString start = planner->periods->startDate->text();
    planner->periods->startDate->setFocus();
    QTRY_VERIFY(planner->periods->startDate->hasFocus());
    wheel(planner->periods->startDate);
    QCOMPARE(planner->periods->startDate->text(), start);
    // The contract's form, made when first shown, behaves the same.
    planner->basis->setCurrentIndex(1);
    ContractLoanForm *form = planner->contract->form();
    form->method->setCurrentIndex(1);
    for (QWidget *box : std::initializer_list<QWidget *>{form->periodCount, form->method})
        check(box, form->loanFields[0].principal);
}

namespace {} // namespace

void PlannerWorkTest::firstRowTakesWhatItCanTell_data()
{
    QTest::addColumn<int>("firstPeriod"); // the statement's first row
    QTest::addColumn<Contract::Cents>("principal");
    QTest::addColumn<QString>("takenPrincipal"); // empty: the loan is left
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("refusal");
    // The bank's loan is 800 000; the clerk typed 900 000.
    QTest::newRow("period 1") << 1 << Contract::Cents(80000000) << QStringLiteral("800000.00")
                              << QString() << QString();
    // From the thirteenth instalment: the loan as typed, the start beside.
    QTest::newRow("mid-loan") << 13 << Contract::Cents(90000000) << QString()
                              << QStringLiteral("账单从第13期（2022年8月27日）开始，剩余348期；"
                                                "期初余额：银行 %1／合同 %1。")
                              << QString();
    // A principal the plan refuses is not taken.
    QTest::newRow("a principal too large")
        << 1 << Contract::Cents(99999999999) * 2 << QString() << QString()
        << QStringLiteral("取首行参数没有改动方案，因为改用账单首行的本金和首次还款日后：");
}

// 取首行参数 on a statement takes what its first row can tell, never leaves
// a plan that is refused, and 撤销 (or Ctrl+Z) puts the plan back.
void PlannerWorkTest::firstRowTakesWhatItCanTell()
{
    QFETCH(int, firstPeriod);
    QFETCH(Contract::Cents, principal);
    QFETCH(QString, takenPrincipal);
    QFETCH(QString, start);
    QFETCH(QString, refusal);
    using namespace std::chrono;
    // The engine posts nothing for a principal past its range: the bank's
    // figures for twice the largest are those of the largest, doubled.
    const Contract::Cents scale = principal > 99999999999 ? 2 : 1;
    const Contract::Loan loan = StatementLoan(principal / scale);
    // LPR + 98 BP, repriced every 1 January from the shipped quotes.
    const Contract::Floating floating{9800, Contract::Repricing::EveryJanuaryFirst, {}};
    const Contract::Schedule bank =
        Contract::schedule(loan, Contract::rateChanges(loan, floating, Contract::shippedLpr()), {});
    QString text = PastedStatementHeader();
    Contract::Cents before = principal;
    for (Contract::Posting row : bank.rows) {
        if (row.period < firstPeriod) {
            before = row.balance * scale;
            continue;
        }
        if (row.period >= firstPeriod + 24)
            break;
        row.payment *= scale, row.principal *= scale;
        row.interest *= scale, row.balance *= scale;
        text += PastedStatementRow(row);
    }

    PlannerWindow *planner = OpenContractPlanner(*m_ui.window);
    QVERIFY(planner);
    ContractLoanForm::LoanFields &commercial = planner->contract->form()->loanFields[0];
    QCOMPARE(commercial.firstDue->date(), QDate(2021, 8, 27));
    commercial.rateMode->setCurrentIndex(1);
    commercial.spread->setText(QStringLiteral("98"));
    QVERIFY2(planner->status->text().isEmpty(), qPrintable(planner->status->text()));
    // The repricings the plan lists, which a refused plan would lose.
    ContractEventsModel *events = planner->contract->eventsModel;
    const int repricings = events->rowCount();
    QVERIFY(repricings > 0);
    planner->tabs->setCurrentIndex(planner->tabs->count() - 2);
    ReconcilePage *page = planner->reconcile();
    page->statementText->setPlainText(text);
    QVERIFY(!page->undoTakeButton->isEnabled());

    const std::optional<QString> refused = page->takeLoan();
    QVERIFY2(planner->status->text().isEmpty(), qPrintable(planner->status->text()));
    QCOMPARE(events->rowCount(), repricings);
    if (!refusal.isEmpty()) {
        QVERIFY(refused);
        QVERIFY2(page->summary->text().startsWith(refusal), qPrintable(page->summary->text()));
        QCOMPARE(commercial.principal->text(), QStringLiteral("900000"));
        QVERIFY(!page->undoTakeButton->isEnabled());
        return;
    }
    QVERIFY2(!refused, qPrintable(refused.value_or(QString())));
    if (takenPrincipal.isEmpty()) {
        QCOMPARE(commercial.principal->text(), QStringLiteral("900000"));
        QVERIFY(page->start->isVisible());
        QVERIFY2(page->start->text().startsWith(start.arg(PastedFigure(before))),
                 qPrintable(page->start->text()));
        // The contract from there is the bank's: every row agrees.
        QVERIFY2(page->summary->text().startsWith(QStringLiteral("共 24 行：24 行一致")),
                 qPrintable(page->summary->text()));
    } else {
        QCOMPARE(commercial.principal->text(), takenPrincipal);
        QVERIFY(!page->start->isVisible());
        QVERIFY2(page->summary->text().startsWith(QStringLiteral("共 24 行：24 行一致")),
                 qPrintable(page->summary->text()));
    }
    QCOMPARE(commercial.firstDue->date(), QDate(2021, 8, 27));

    // Ctrl+Z outside the statement's box puts the plan back as it was.
    QVERIFY(page->undoTakeButton->isEnabled());
    planner->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(planner));
    page->grid->setFocus();
    QTRY_VERIFY(page->grid->hasFocus());
    QTest::keyClick(page->grid, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(commercial.principal->text(), QStringLiteral("900000"));
    QVERIFY(!page->start->isVisible());
    QVERIFY(!page->undoTakeButton->isEnabled());
    QVERIFY(planner->status->text().isEmpty());
    // The button does it too.
    QVERIFY(!page->takeLoan());
    QTest::mouseClick(page->undoTakeButton, Qt::LeftButton);
    QCOMPARE(commercial.principal->text(), QStringLiteral("900000"));
    QVERIFY(!page->start->isVisible());
}

// 取首行参数 on a statement of the loan as typed changes nothing, and so
// gives 撤销 nothing to do; after a take that did change the plan, one that
// changes nothing more leaves its 撤销 standing.
void PlannerWorkTest::takeThatChangesNothingLeavesNothingToUndo()
{
    const auto statementOf = [](Contract::Cents principal) {
        QString text = PastedStatementHeader();
        const Contract::Schedule bank = Contract::schedule(StatementLoan(principal), {}, {});
        for (std::size_t row = 0; row < 12 && row < bank.rows.size(); ++row)
            text += PastedStatementRow(bank.rows[row]);
        return text;
    };
    PlannerWindow *planner = OpenContractPlanner(*m_ui.window);
    QVERIFY(planner);
    ContractLoanForm::LoanFields &commercial = planner->contract->form()->loanFields[0];
    planner->tabs->setCurrentIndex(planner->tabs->count() - 2);
    ReconcilePage *page = planner->reconcile();
    page->statementText->setPlainText(statementOf(90000000));
    QVERIFY(!page->takeLoan());
    QCOMPARE(commercial.principal->text(), QStringLiteral("900000"));
    QVERIFY(!page->undoTakeButton->isEnabled());

    page->statementText->setPlainText(statementOf(80000000));
    QVERIFY(!page->takeLoan());
    QCOMPARE(commercial.principal->text(), QStringLiteral("800000.00"));
    QVERIFY(!page->takeLoan());
    QVERIFY(page->undoTakeButton->isEnabled());
    QVERIFY(!page->undoTake());
    QCOMPARE(commercial.principal->text(), QStringLiteral("900000"));
    QVERIFY(!page->undoTakeButton->isEnabled());
}

// 保存方案… goes back to the file the plan came from or went to, name and
// all; a plan that has none starts where the clerk last picked a file.
void PlannerWorkTest::saveStartsAtThePlansOwnFile()
{
    PlannerWindow *planner = openPlanner();
    QVERIFY(planner);
    QDir folder(m_folder->path());
    QVERIFY(folder.mkpath(QStringLiteral("客户甲")) && folder.mkpath(QStringLiteral("客户乙")));
    const QString first = folder.filePath(QStringLiteral("客户甲/张三.mivoplan"));
    const QString second = folder.filePath(QStringLiteral("客户乙/李四.mivoplan"));
    const auto save = [this, &planner](const QString &path) {
        FileDialogAnswer answer(path);
        // Qt asks before it replaces a file.
        const bool replaces = QFile::exists(path);
        if (replaces)
            m_ui.boxes->expect({QMessageBox::Yes});
        QTest::mouseClick(planner->saveButton, Qt::LeftButton);
        if (m_ui.boxes->takeBoxes().size() != (replaces ? 1 : 0))
            return std::pair(false, QString());
        return std::pair(answer.opened, QDir(answer.directory).filePath(answer.suggestedName));
    };
    const QString dated = QStringLiteral("按揭方案-%1.mivoplan")
                              .arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));

    QVERIFY(save(first).first);
    QVERIFY(QFile::exists(first));
    // The same plan again: its own file.
    QCOMPARE(save(first), std::pair(true, first));

    // A plan opened from a file goes back to that one.
    planner->savePlan(second);
    QVERIFY(!planner->openPlan(first));
    planner->periods->commercialPrincipal->setText(QStringLiteral("310000"));
    QCOMPARE(save(first), std::pair(true, first));
    {
        // 打开方案… starts in the folder last used, and a plan read through
        // it is that file's.
        FileDialogAnswer answer(second);
        QTest::mouseClick(planner->openButton, Qt::LeftButton);
        QVERIFY(answer.opened);
        QCOMPARE(answer.directory, QFileInfo(first).absolutePath());
    }
    QCOMPARE(planner->periods->commercialPrincipal->text(), QStringLiteral("300000"));
    QCOMPARE(save(second), std::pair(true, second));

    // The next customer's loan has no file yet: the dated name, in the
    // folder of the file last picked.
    planner = openPlanner();
    QVERIFY(planner);
    QCOMPARE(save(first), std::pair(true, QDir(QFileInfo(second).absolutePath()).filePath(dated)));
    // That folder gone, the documents' folder.
    planner = openPlanner();
    QVERIFY(QFile::remove(first) && QFile::remove(second) &&
            folder.rmdir(QStringLiteral("客户甲")) && folder.rmdir(QStringLiteral("客户乙")));
    FileDialogAnswer answer(folder.filePath(QStringLiteral("丙.mivoplan")));
    QTest::mouseClick(planner->saveButton, Qt::LeftButton);
    QVERIFY(answer.opened);
    QCOMPARE(answer.directory, QDir(SaveFileDialog::startFolder()).absolutePath());
}

void PlannerWorkTest::houseLoanLineFollowsThePrincipal_data()
{
    QTest::addColumn<bool>("contract");
    QTest::newRow("按期试算") << false;
    QTest::newRow("按合同入账") << true;
}

// Once the clerk types another principal than the one 房价 and 首付比例
// gave, the line under them no longer names it as the loan; typed back (in
// any form), or worked out anew, it is the loan again.
void PlannerWorkTest::houseLoanLineFollowsThePrincipal()
{
    QFETCH(bool, contract);
    PlannerWindow *planner = openPlanner();
    QVERIFY(planner);
    QLineEdit *principal = planner->periods->commercialPrincipal;
    QPushButton *button = planner->periods->housePriceButton;
    HousePriceFields *house = planner->periods->housePrice;
    if (contract) {
        planner->basis->setCurrentIndex(1);
        ContractLoanForm *form = planner->contract->form();
        principal = form->loanFields[0].principal;
        button = form->housePriceButton;
        house = form->housePrice;
    }
    // Key by key, as the clerk types, "万" and full-width digits too.
    const auto type = [](QLineEdit *box, const QString &text) {
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
    };
    QTest::mouseClick(button, Qt::LeftButton);
    type(house->price, QStringLiteral("300万"));
    type(house->downPayment, QStringLiteral("35.5"));
    QTest::keyClick(house->downPayment, Qt::Key_Return);
    const QString given = QStringLiteral("贷款额：1935000.00元");
    QCOMPARE(principal->text(), QStringLiteral("1935000.00"));
    QCOMPARE(house->result->text(), given);
    // Whatever the line says, the form keeps its width.
    const int width = house->minimumSizeHint().width();

    const struct
    {
        const char *typed;
        bool isTheLoan;
    } principals[] = {{"1800000", false},
                      {"193.5万", true},
                      {"", false},
                      {"１,９３５,０００", true},
                      {"1935000.01", false}};
    for (const auto &p : principals) {
        principal->selectAll();
        QTest::keyClick(principal, Qt::Key_Delete);
        type(principal, QString::fromUtf8(p.typed));
        const QString line = house->result->text();
        if (p.isTheLoan)
            QVERIFY2(line == given, qPrintable(p.typed + (u' ' + line)));
        else
            QVERIFY2(line != given && line.contains(QStringLiteral("未采用")) &&
                         !line.contains(QStringLiteral("贷款额")),
                     qPrintable(p.typed + (u' ' + line)));
        QCOMPARE(house->minimumSizeHint().width(), width);
    }
    // Worked out again, the new loan is handed over and named.
    house->downPayment->selectAll();
    QTest::keyClicks(house->downPayment, QStringLiteral("30"));
    QTest::keyClick(house->downPayment, Qt::Key_Return);
    QCOMPARE(principal->text(), QStringLiteral("2100000.00"));
    QCOMPARE(house->result->text(), QStringLiteral("贷款额：2100000.00元"));
    // A plan opened or prefilled over it is another loan too.
    principal->setText(QStringLiteral("500000"));
    QVERIFY(house->result->text().contains(QStringLiteral("未采用")));
}

// The planner's questions carry its own title and Chinese answers: a
// statement's print, as the LPR tab's and the unsaved plan's do.
void PlannerWorkTest::questionsAreAskedInThePlannersWords()
{
    PlannerWindow *planner = openPlanner();
    QVERIFY(planner);
    planner->basis->setCurrentIndex(1);
    QVERIFY2(planner->status->text().isEmpty(), qPrintable(planner->status->text()));
    // The plan's own first rows, as a statement.
    QString text = QStringLiteral("还款日期\t应还金额\t归还本金\t归还利息\t剩余本金\n");
    for (int row = 1; row <= 3; ++row) {
        const QStringList cells = {
            planner->scheduleGrid->cell(1, row), planner->scheduleGrid->cell(3, row),
            planner->scheduleGrid->cell(4, row), planner->scheduleGrid->cell(5, row),
            planner->scheduleGrid->cell(6, row)};
        text += cells.join(u'\t') + u'\n';
    }
    planner->tabs->setCurrentIndex(planner->tabs->count() - 2);
    ReconcilePage *page = planner->reconcile();
    page->statementText->setPlainText(text);
    QVERIFY(!page->reconcile());
    m_ui.boxes->expect({QMessageBox::No});
    QTest::mouseClick(page->printButton, Qt::LeftButton);
    const QList<ModalBoxWatcher::Box> boxes = m_ui.boxes->takeBoxes();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].title, QStringLiteral("方案试算"));
    QCOMPARE(boxes[0].text, QStringLiteral("打印机准备好了吗？"));
    QCOMPARE(boxes[0].buttons, (QStringList{QStringLiteral("是(&Y)"), QStringLiteral("否(&N)")}));
    QCOMPARE(boxes[0].icon, QMessageBox::Question);
}

MIVO_UI_TEST_MAIN(PlannerWorkTest)
#include "PlannerWorkTest.moc"
