#include "DateTimePicker.h"
#include "LabeledEdit.h"
#include "SpinEdit.h"
#include "StringGrid.h"
#include "TypedDateEdit.h"
#include "UiTestMain.h"
#include "WindowFixture.h"
#include "mivo1.h"
#include "planner/OpenPlanner.h"
#include "planner/PlannerWindow.h"
#include "planner/contract/ContractPlanner.h"
#include "planner/rates/LprPage.h"
#include "planner/rates/LprQuoteBook.h"
#include "planner/rates/LprStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <optional>
#include <sys/stat.h>
#include <unistd.h>

// The files the clerk's work lives in: the LPR quotes kept in the user's
// data folder, which are never lost whatever is found there, and the plan
// files the clerk opens; what went wrong is always said in our words.
class ClerkFilesTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void unreadableQuoteFileIsKept_data();
    void unreadableQuoteFileIsKept();
    void quoteFileThatCannotBeMovedIsLeftAlone();
    void clerksQuotesAreCorrectedAndRemoved();
    void planFileProblemsAreOurWords_data();
    void planFileProblemsAreOurWords();

private:
    PlannerWindow *openPlanner();
    LprPage *lprTab();

    WindowFixture m_ui;
    std::optional<QTemporaryDir> m_dataHome;
};

namespace {

enum class Shape
{
    File,
    Folder,     // a folder of the file's name, with a file inside
    Pipe,       // a named pipe, which would hold a reader up for good
    Unreadable, // a file the clerk's account may not read
};

} // namespace

Q_DECLARE_METATYPE(Shape)

namespace {

QByteArray QuoteFile(const QByteArray &quotes)
{
    return "{\"format\": \"mivo-lpr-quotes\", \"version\": 1, \"quotes\": " + quotes + "}";
}

QByteArray Contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// The account the program runs under at a counter: root reads every file,
// so a test run as root reads through another one.
class OtherAccount
{
public:
    OtherAccount()
    {
        if (::geteuid() == 0)
            m_switched = ::seteuid(65534) == 0;
    }
    // Root that could not become another account reads every file.
    static bool needed() { return ::geteuid() == 0; }
    bool switched() const { return m_switched; }
    ~OtherAccount()
    {
        if (m_switched && ::seteuid(0) != 0)
            qFatal("cannot return to root");
    }
    OtherAccount(const OtherAccount &) = delete;
    OtherAccount &operator=(const OtherAccount &) = delete;

private:
    bool m_switched = false;
};

// A message of ours: the paths it names aside, no word of English (Qt's
// "Permission denied", "file to open is a directory").
bool OurWords(QString text, const QStringList &paths)
{
    for (const QString &path : paths)
        text.remove(QDir::toNativeSeparators(path));
    return !text.contains(QRegularExpression(QStringLiteral("[A-Za-z]{4,}")));
}

} // namespace

void ClerkFilesTest::init()
{
    m_dataHome.emplace();
    qputenv("XDG_DATA_HOME", m_dataHome->path().toLocal8Bit());
    m_ui.open();
}

void ClerkFilesTest::cleanup()
{
    m_ui.close();
    // What a test left unreadable or owned by another account goes too.
    const QString mivo = m_dataHome->filePath(QStringLiteral("mivo"));
    QFile::setPermissions(mivo, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    for (const QFileInfo &entry : QDir(mivo).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot))
        QFile::setPermissions(entry.filePath(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    m_dataHome.reset();
}

PlannerWindow *ClerkFilesTest::openPlanner()
{
    return OpenPlanner(*m_ui.window, QStringLiteral("900000"), QStringLiteral("5.63"), 360,
                       QDate(2021, 7, 27));
}

LprPage *ClerkFilesTest::lprTab()
{
    PlannerWindow *planner = openPlanner();
    if (!planner)
        return nullptr;
    planner->tabs->setCurrentIndex(planner->tabs->count() - 1);
    return planner->lpr();
}

void ClerkFilesTest::unreadableQuoteFileIsKept_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Shape>("shape");
    QTest::addColumn<QString>("cause");
    const QByteArray good = "{\"date\": \"2025-12-22\", \"fiveYear\": \"3.00\"}";
    QTest::newRow("broken JSON") << QuoteFile("[" + good) << Shape::File
                                 << QStringLiteral("内容不完整或已损坏");
    QTest::newRow("a later version")
        << QByteArray("{\"format\": \"mivo-lpr-quotes\", \"version\": 2, \"quotes\": []}")
        << Shape::File << QStringLiteral("它由较新版本的程序写成（第2版）");
    QTest::newRow("another program's") << QByteArray("{\"format\": \"mivo-plan\", \"version\": 1}")
                                       << Shape::File << QStringLiteral("不是LPR报价文件");
    QTest::newRow("one bad entry of two")
        << QuoteFile("[" + good + ", {\"date\": \"2026-02-30\", \"fiveYear\": \"3.10\"}]")
        << Shape::File << QStringLiteral("第2条报价有误");
    QTest::newRow("a rate that is a number")
        << QuoteFile("[{\"date\": \"2025-12-22\", \"fiveYear\": 3}]") << Shape::File
        << QStringLiteral("第1条报价有误");
    QTest::newRow("two quotes on one day")
        << QuoteFile("[" + good + ", {\"date\": \"2025-12-22\", \"fiveYear\": \"3.10\"}]")
        << Shape::File << QStringLiteral("第2条报价的日期2025年12月22日与前面的一条相同");
    QTest::newRow("quotes not a list")
        << QuoteFile("\"x\"") << Shape::File << QStringLiteral("缺少报价列表");
    QTest::newRow("no quotes") << QByteArray("{\"format\": \"mivo-lpr-quotes\", \"version\": 1}")
                               << Shape::File << QStringLiteral("缺少报价列表");
    const QString utf16 = QString::fromUtf8(QuoteFile("[" + good + "]"));
    QTest::newRow("UTF-16 with a byte-order mark")
        << QByteArray("\xff\xfe") +
               QByteArray(reinterpret_cast<const char *>(utf16.utf16()), utf16.size() * 2)
        << Shape::File << QStringLiteral("不是UTF-8文本");
    QTest::newRow("UTF-16 without one")
        << QByteArray(reinterpret_cast<const char *>(utf16.utf16()), utf16.size() * 2)
        << Shape::File << QStringLiteral("不是UTF-8文本");
    QTest::newRow("over 1 MB") << QuoteFile("[" + good + "]" + QByteArray(1 << 20, ' '))
                               << Shape::File << QStringLiteral("文件过大（超过1024 KB）");
    QTest::newRow("a folder") << QuoteFile("[" + good + "]") << Shape::Folder
                              << QStringLiteral("这是一个文件夹，不是文件");
    QTest::newRow("a named pipe") << QByteArray() << Shape::Pipe
                                  << QStringLiteral("它不是普通文件");
    QTest::newRow("unreadable") << QuoteFile("[" + good + "]") << Shape::Unreadable
                                << QStringLiteral("没有读取权限");
}

// Whatever is found under the quote file's name, the program says why it
// cannot read it and goes on with the shipped quotes; the next quote the
// clerk adds moves it aside, byte for byte, under the name the message
// gave, and only then writes its own file.
void ClerkFilesTest::unreadableQuoteFileIsKept()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Shape, shape);
    QFETCH(QString, cause);
    const QString path = LprStore::filePath();
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QString inside = path; // where the bytes are
    switch (shape) {
    case Shape::Folder:
        QVERIFY(QDir().mkpath(path));
        inside = path + QStringLiteral("/quotes.json");
        break;
    case Shape::Pipe:
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        break;
    default:
        break;
    }
    if (shape != Shape::Pipe) {
        QFile file(inside);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
    }
    std::optional<OtherAccount> account;
    if (shape == Shape::Unreadable) {
        // The clerk's own folder, a file whose permissions were taken away.
        QVERIFY(QFile::setPermissions(path, {}));
        if (OtherAccount::needed()) {
            // The other account's own folder, which it may rename in.
            const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
            QCOMPARE(::chown(folder.constData(), 65534, 65534), 0);
            QCOMPARE(::chmod(QFile::encodeName(m_dataHome->path()).constData(), 0755), 0);
            account.emplace();
            if (!account->switched())
                QSKIP("root cannot read as another account here");
        }
    }

    LprPage *lpr = lprTab();
    QVERIFY(lpr);
    LprQuoteBook &book = m_ui.window->Planner->lprQuotes;
    QCOMPARE(book.quotes().size(), Contract::shippedLpr().size());
    const QString problem = lpr->status->text();
    QCOMPARE(problem, book.loadProblem());
    QVERIFY2(problem.contains(QDir::toNativeSeparators(path)), qPrintable(problem));
    QVERIFY2(problem.contains(QStringLiteral("无法读取：") + cause), qPrintable(problem));
    QVERIFY2(problem.contains(QStringLiteral("现只用内置报价")), qPrintable(problem));
    const QRegularExpressionMatch named =
        QRegularExpression(QStringLiteral("改名为“([^”]+)”")).match(problem);
    QVERIFY2(named.hasMatch(), qPrintable(problem));
    const QString aside = QDir::fromNativeSeparators(named.captured(1));
    QVERIFY(!QFileInfo::exists(aside));
    QVERIFY2(OurWords(problem, {path, aside}), qPrintable(problem));

    // The clerk adds a quote.
    lpr->date->setDate(QDate(2026, 12, 20));
    lpr->rate->setText(QStringLiteral("3.3"));
    const std::optional<QString> refused = lpr->addTyped();
    QVERIFY2(!refused, qPrintable(refused.value_or(QString())));
    QVERIFY2(lpr->status->text().contains(
                 QStringLiteral("已原样改名为“%1”保留").arg(QDir::toNativeSeparators(aside))),
             qPrintable(lpr->status->text()));
    account.reset();

    // The old bytes are where the message said, as they were.
    switch (shape) {
    case Shape::Folder:
        QVERIFY(QFileInfo(aside).isDir());
        QCOMPARE(Contents(aside + QStringLiteral("/quotes.json")), bytes);
        break;
    case Shape::Pipe:
        QVERIFY(QFileInfo(aside).exists() && !QFileInfo(aside).isFile());
        break;
    default:
        QCOMPARE(Contents(aside), bytes);
        break;
    }
    // The new file holds the clerk's quote, and is read at the next start.
    LprQuoteBook reopened;
    QCOMPARE(reopened.loadProblem(), QString());
    QCOMPARE(reopened.quotes().size(), Contract::shippedLpr().size() + 1);
    QCOMPARE(reopened.quotes().back().fiveYear, Contract::RateUnits(33000));
}

// Where the unreadable file cannot be moved aside, no quote is added and
// the file stays where and as it was.
void ClerkFilesTest::quoteFileThatCannotBeMovedIsLeftAlone()
{
    const QString path = LprStore::filePath();
    const QString folder = QFileInfo(path).absolutePath();
    QVERIFY(QDir().mkpath(folder));
    const QByteArray bytes = QuoteFile("[{\"date\": ");
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
    }
    // A folder the clerk's account may read but not change.
    std::optional<OtherAccount> account;
    if (OtherAccount::needed()) {
        QCOMPARE(::chmod(QFile::encodeName(m_dataHome->path()).constData(), 0755), 0);
        QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
        account.emplace();
        if (!account->switched())
            QSKIP("root cannot write as another account here");
    } else {
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    }
    LprPage *lpr = lprTab();
    QVERIFY(lpr);
    QVERIFY(lpr->status->text().contains(QStringLiteral("内容不完整或已损坏")));
    lpr->date->setDate(QDate(2026, 12, 20));
    lpr->rate->setText(QStringLiteral("3.3"));
    const std::optional<QString> refused = lpr->addTyped();
    account.reset();
    QVERIFY(refused);
    QVERIFY2(
        refused->startsWith(QStringLiteral("无法保存LPR报价文件“%1”：无法读取的原文件不能改名为")
                                .arg(QDir::toNativeSeparators(path))),
        qPrintable(*refused));
    QVERIFY2(refused->endsWith(QStringLiteral("报价未添加，请检查该文件夹！")),
             qPrintable(*refused));
    QCOMPARE(Contents(path), bytes);
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 1);
    QCOMPARE(m_ui.window->Planner->lprQuotes.quotes().size(), Contract::shippedLpr().size());
}

// A quote the clerk added is corrected by adding its day again and removed
// with 删除 or the Delete key, each after a question; the shipped quotes
// cannot be changed; each change is kept in the file and reprices the
// contract.
void ClerkFilesTest::clerksQuotesAreCorrectedAndRemoved()
{
    using namespace std::chrono;
    LprPage *lpr = lprTab();
    QVERIFY(lpr);
    // A new quote is dated today unless the clerk says otherwise.
    QCOMPARE(lpr->date->date(), QDate::currentDate());
    const std::size_t shipped = Contract::shippedLpr().size();
    const int added = int(shipped) + 1; // the grid's row of the clerk's quote
    const auto kept = [] {
        QString problem;
        std::vector<Contract::LprQuote> quotes = LprStore::loadQuotes(problem);
        return problem.isEmpty() ? quotes : std::vector<Contract::LprQuote>{{{}, -1}};
    };

    lpr->date->setDate(QDate(2026, 12, 20));
    lpr->rate->setText(QStringLiteral("3.3"));
    QVERIFY(!lpr->addTyped());
    QCOMPARE(lpr->grid->cell(1, added), QStringLiteral("3.30%"));

    // The same day again: the clerk is asked. No keeps the quote and says
    // how to correct it.
    lpr->date->setDate(QDate(2026, 12, 20));
    lpr->rate->setText(QStringLiteral("3.2"));
    m_ui.boxes->expect({QMessageBox::No});
    QVERIFY(lpr->addTyped());
    QList<ModalBoxWatcher::Box> boxes = m_ui.boxes->takeBoxes();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text,
             QStringLiteral("2026年12月20日 已有自行添加的报价 3.30%，改为 3.20% 吗？"));
    // Asked in the planner's words, under its own title.
    QCOMPARE(boxes[0].title, QStringLiteral("方案试算"));
    QCOMPARE(boxes[0].buttons, (QStringList{QStringLiteral("是(&Y)"), QStringLiteral("否(&N)")}));
    QVERIFY2(lpr->status->text().contains(QStringLiteral("要修改，请再次添加并选“是”")),
             qPrintable(lpr->status->text()));
    QCOMPARE(lpr->grid->cell(1, added), QStringLiteral("3.30%"));
    // Yes corrects it, in the list, the file and the contract.
    m_ui.boxes->expect({QMessageBox::Yes});
    QVERIFY(!lpr->addTyped());
    QCOMPARE(m_ui.boxes->takeBoxes().size(), 1);
    QCOMPARE(lpr->grid->cell(1, added), QStringLiteral("3.20%"));
    QCOMPARE(lpr->grid->rowCount(), added + 1);
    QCOMPARE(kept().size(), std::size_t(1));
    QCOMPARE(kept().front().fiveYear, Contract::RateUnits(32000));
    QCOMPARE(m_ui.window->Planner->lprQuotes.quotes().back().fiveYear, Contract::RateUnits(32000));

    // A shipped quote cannot be changed, by adding its day or by Delete.
    lpr->date->setDate(QDate(2025, 5, 20));
    lpr->rate->setText(QStringLiteral("3.40"));
    QVERIFY(lpr->addTyped());
    QVERIFY2(lpr->status->text().contains(QStringLiteral("内置报价不能修改")),
             qPrintable(lpr->status->text()));
    m_ui.window->Planner->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_ui.window->Planner));
    lpr->grid->setFocus();
    QTRY_VERIFY(lpr->grid->hasFocus());
    lpr->grid->setCurrentIndex(lpr->grid->model()->index(0, 0));
    QTest::keyClick(lpr->grid, Qt::Key_Delete);
    QVERIFY2(lpr->status->text().contains(QStringLiteral("2019年8月20日 的报价是内置的，不能删除")),
             qPrintable(lpr->status->text()));
    QCOMPARE(lpr->grid->rowCount(), added + 1);

    // Picking the clerk's quote fills the boxes, ready to correct it.
    lpr->grid->setCurrentIndex(lpr->grid->model()->index(added - 1, 0));
    QCOMPARE(lpr->date->date(), QDate(2026, 12, 20));
    QCOMPARE(lpr->rate->text(), QStringLiteral("3.20"));
    // Delete asks; No keeps it, Yes removes it.
    m_ui.boxes->expect({QMessageBox::No});
    QTest::keyClick(lpr->grid, Qt::Key_Delete);
    boxes = m_ui.boxes->takeBoxes();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, QStringLiteral("删除 2026年12月20日 的报价 3.20% 吗？"));
    QCOMPARE(boxes[0].title, QStringLiteral("方案试算"));
    QCOMPARE(lpr->grid->rowCount(), added + 1);
    m_ui.boxes->expect({QMessageBox::Yes});
    QTest::mouseClick(lpr->removeButton, Qt::LeftButton);
    QCOMPARE(m_ui.boxes->takeBoxes().size(), 1);
    QCOMPARE(lpr->grid->rowCount(), added);
    QCOMPARE(lpr->status->text(), QStringLiteral("已删除 2026年12月20日 的报价 3.20%。"));
    QVERIFY(kept().empty());
    QCOMPARE(m_ui.window->Planner->lprQuotes.quotes().size(), shipped);
}

void ClerkFilesTest::planFileProblemsAreOurWords_data()
{
    QTest::addColumn<Shape>("shape");
    QTest::addColumn<QString>("cause");
    QTest::newRow("missing") << Shape::File << QStringLiteral("文件不存在");
    QTest::newRow("a folder") << Shape::Folder << QStringLiteral("这是一个文件夹，不是文件");
    QTest::newRow("unreadable") << Shape::Unreadable << QStringLiteral("没有读取权限");
    // Opened as a file, it would wait for a writer for good.
    QTest::newRow("a named pipe") << Shape::Pipe << QStringLiteral("这不是普通文件");
}

void ClerkFilesTest::planFileProblemsAreOurWords()
{
    QFETCH(Shape, shape);
    QFETCH(QString, cause);
    PlannerWindow *planner = openPlanner();
    QVERIFY(planner);
    const QString folder = m_dataHome->filePath(QStringLiteral("mivo"));
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/方案.mivoplan");
    if (shape == Shape::Folder)
        QVERIFY(QDir().mkpath(path));
    if (shape == Shape::Pipe)
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    std::optional<OtherAccount> account;
    if (shape == Shape::Unreadable) {
        planner->savePlan(path);
        QVERIFY(QFile::setPermissions(path, {}));
        QCOMPARE(::chmod(QFile::encodeName(m_dataHome->path()).constData(), 0755), 0);
        QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
        if (OtherAccount::needed()) {
            account.emplace();
            if (!account->switched())
                QSKIP("root cannot read as another account here");
        }
    }
    const std::optional<QString> refused = planner->openPlan(path);
    account.reset();
    QVERIFY(refused);
    QCOMPARE(*refused, cause);
}

MIVO_UI_TEST_MAIN(ClerkFilesTest)
#include "ClerkFilesTest.moc"
