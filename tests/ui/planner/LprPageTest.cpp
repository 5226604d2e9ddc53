#include "planner/rates/LprPage.h"
#include "StringGrid.h"
#include "TypedDateEdit.h"
#include "UiTestMain.h"
#include "planner/rates/LprQuoteBook.h"

#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <optional>

// The 利率表 tab's two date boxes, the quote's 发布日期 and the 公积金 row's
// 执行日期: each starts at today, takes a date typed whole in the forms
// people write it, and refuses anything else by name instead of adding a
// row on another day.
class LprPageTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void datesAreTypedWhole_data();
    void datesAreTypedWhole();

private:
    std::optional<QTemporaryDir> m_folder;
};

void LprPageTest::init()
{
    // The clerk's rate files go to a folder of the test's own.
    m_folder.emplace();
    qputenv("XDG_DATA_HOME", m_folder->path().toLocal8Bit());
}

void LprPageTest::cleanup()
{
    m_folder.reset();
}

void LprPageTest::datesAreTypedWhole_data()
{
    QTest::addColumn<bool>("fund");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDate>("expected"); // invalid: refused
    const struct
    {
        const char *name;
        bool fund;
    } boxes[] = {{"发布日期", false}, {"执行日期", true}};
    const struct
    {
        const char *typed;
        QDate expected;
    } typings[] = {
        {"2026-12-20", QDate(2026, 12, 20)},
        {"2026/12/20", QDate(2026, 12, 20)},
        {"20261220", QDate(2026, 12, 20)},
        {"2026年12月20日", QDate(2026, 12, 20)},
        {"2026.7.1", QDate(2026, 7, 1)},
        {"2026120", QDate()},
        {"2026-2-30", QDate()},
        {"明天", QDate()},
    };
    for (const auto &box : boxes) {
        for (const auto &typing : typings) {
            QTest::addRow("%s, %s", box.name, typing.typed)
                << box.fund << QString::fromUtf8(typing.typed) << typing.expected;
        }
    }
}

void LprPageTest::datesAreTypedWhole()
{
    QFETCH(bool, fund);
    QFETCH(QString, typed);
    QFETCH(QDate, expected);
    LprQuoteBook book;
    LprPage page(book);
    TypedDateEdit *box = fund ? page.fundDate : page.date;
    QCOMPARE(box->date(), QDate::currentDate());
    QCOMPARE(box->text(), TypedDateEdit::dateText(QDate::currentDate()));

    box->setFocus();
    box->selectAll();
    // Key events carry Latin-1 only; the Chinese forms come in as an input
    // method commits them.
    const bool latin1 =
        std::all_of(typed.begin(), typed.end(), [](QChar c) { return c.unicode() < 0x80; });
    if (latin1)
        QTest::keyClicks(box, typed);
    else
        box->insert(typed);
    QTest::keyClick(box, Qt::Key_Return);
    const StringGrid *grid = fund ? page.fundGrid : page.grid;
    const int rowsBefore = grid->rowCount();
    std::optional<QString> refused;
    if (fund) {
        for (QLineEdit *rate : page.fundRates)
            rate->setText(QStringLiteral("2.6"));
        refused = page.addTypedFundRate();
    } else {
        page.rate->setText(QStringLiteral("3.3"));
        refused = page.addTyped();
    }

    if (!expected.isValid()) {
        QVERIFY(box->isRefused());
        QCOMPARE(box->text(), typed); // kept for the clerk to correct
        const QString message = TypedDateEdit::wrongMessage(fund ? QStringLiteral("执行日期")
                                                                 : QStringLiteral("发布日期"));
        QCOMPARE(refused, std::optional<QString>(message));
        QCOMPARE(page.status->text(), message);
        QCOMPARE(grid->rowCount(), rowsBefore);
        return;
    }
    QVERIFY2(!refused, qPrintable(refused.value_or(QString())));
    QCOMPARE(box->date(), expected);
    QCOMPARE(grid->rowCount(), rowsBefore + 1);
    bool listed = false;
    for (int row = 1; row < grid->rowCount(); ++row)
        listed = listed || grid->cell(0, row) == TypedDateEdit::dateText(expected);
    QVERIFY(listed);
}

MIVO_UI_TEST_MAIN(LprPageTest)
#include "LprPageTest.moc"
