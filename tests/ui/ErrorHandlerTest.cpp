/*
 * Drives errors thrown in an event handler and in a click handler, and checks that each ends in
 * one message box with the program still running. A watcher is told beforehand which button to
 * press, since the box is modal and opens inside the call that causes it. The throwing code fails
 * just the first time, so a second event or click shows that handling goes on. The rule that
 * completes a message with a full stop is tested apart, as a table.
 */
#include "Application.h"
#include "ModalBoxWatcher.h"
#include "UiTestMain.h"

#include <QPushButton>
#include <QTest>

#include <stdexcept>

// The application's handler for errors no click handler caught.
class ErrorHandlerTest : public QObject
{
    Q_OBJECT

private slots:
    void fullStop_data();
    void fullStop();
    void errorFromAnEventHandlerIsShownAndTheProgramCarriesOn();
    void errorFromAClickHandlerIsShownTheSameWay();
};

// QtTest pairs this with fullStop by its name and runs that once per row. The rule rests on the
// last character's code: one above the point's gets a point, others leave the text as it is. An
// exclamation mark is 0x21, the point 0x2E and the digit 5 is 0x35.
void ErrorHandlerTest::fullStop_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");

    QTest::newRow("letter gets a full stop") << "There is no default printer currently selected"
                                             << "There is no default printer currently selected.";
    QTest::newRow("full stop kept") << "Done."
                                    << "Done.";
    QTest::newRow("exclamation sorts before the point") << "Stop!"
                                                        << "Stop!";
    QTest::newRow("digit sorts after the point") << "Error 5"
                                                 << "Error 5.";
    QTest::newRow("Chinese sorts after the point") << "打印失败"
                                                   << "打印失败.";
    QTest::newRow("empty stays empty") << ""
                                       << "";
}

void ErrorHandlerTest::fullStop()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(Application::messageWithFullStop(message), shown);
}

namespace {

// Throws from its event handler, as a broken handler would.
class ThrowingObject : public QObject
{
public:
    int events = 0;

    // Events of other types go to the base class, so Qt's own events neither count nor throw.
    bool event(QEvent *event) override
    {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        // The count rises before the throw, so the failed event is included and the second one
        // makes it 2.
        if (++events == 1)
            throw std::runtime_error("There is no default printer currently selected");
        return true;
    }
};

} // namespace

void ErrorHandlerTest::errorFromAnEventHandlerIsShownAndTheProgramCarriesOn()
{
    ThrowingObject target;
    ModalBoxWatcher watcher;
    watcher.expect({QMessageBox::Ok});
    QEvent first(QEvent::User);
    // Delivery is synchronous, so the box has been shown and answered when this returns. The event
    // stays owned by the caller and can live on the stack.
    QCoreApplication::sendEvent(&target, &first);

    const QList<ModalBoxWatcher::Box> boxes = watcher.takeBoxes();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].title, QStringLiteral(MIVO_APP_TITLE));
    QCOMPARE(boxes[0].text, QStringLiteral("There is no default printer currently selected."));
    QCOMPARE(boxes[0].icon, QMessageBox::Critical);
    QCOMPARE(boxes[0].buttons, QStringList{QStringLiteral("OK")});

    // The next event is handled as usual.
    QEvent second(QEvent::User);
    QCoreApplication::sendEvent(&target, &second);
    QCOMPARE(target.events, 2);
    // Taking the boxes earlier emptied the list, so zero here means no new one appeared.
    QCOMPARE(watcher.takeBoxes().size(), 0);
}

void ErrorHandlerTest::errorFromAClickHandlerIsShownTheSameWay()
{
    QWidget window;
    auto *button = new QPushButton(QStringLiteral("fail"), &window);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&clicks] {
        // Qt doesn't support exceptions that pass through a signal's emission, so the error has to
        // be caught inside the slot.
        Application::runReportingErrors([&clicks] {
            if (++clicks == 1)
                throw std::runtime_error("打印失败");
        });
    });
    window.show();
    // The click needs a window that is really on the screen.
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    ModalBoxWatcher watcher;
    watcher.expect({QMessageBox::Ok});
    QTest::mouseClick(button, Qt::LeftButton);
    const QList<ModalBoxWatcher::Box> boxes = watcher.takeBoxes();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].title, QStringLiteral(MIVO_APP_TITLE));
    QCOMPARE(boxes[0].text, QStringLiteral("打印失败."));

    // The same button again: its handler now returns normally, and no box may come up.
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(clicks, 2);
    QCOMPARE(watcher.takeBoxes().size(), 0);
}

MIVO_UI_TEST_MAIN(ErrorHandlerTest)
#include "ErrorHandlerTest.moc"
