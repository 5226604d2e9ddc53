#include "XlsxModule.h"
#include "ClerkError.h"
#include "SaveErrorText.h"
#include "UiTestMain.h"
#include "XlsxWriter.h"
#include "base/ScheduleTable.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <random>

// The XLSX writer's module, loaded on the first workbook: found where the
// program is, and a clear sentence for the clerk where it is missing or
// broken.
class XlsxModuleTest : public QObject
{
    Q_OBJECT

private slots:
    void writesThroughTheModule();
    void amountsAreStoredAsShown();
    void refusesWithoutTheModule_data();
    void refusesWithoutTheModule();
};

void XlsxModuleTest::writesThroughTheModule()
{
    QVERIFY(XlsxModule::load(XlsxModule::paths()));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("schedule.xlsx"));
    ScheduleTable table;
    table.title = "Zelvane银行深圳分行按揭月供表";
    table.header = {"期数", "月供额"};
    table.rows = {{IntegerCell(1), ShownMoneyTableCell(1234.5L, ".")}};
    WriteXlsx(table, path, QStringLiteral("Zelvane银行深圳分行按揭月供表"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.read(2), QByteArray("PK")); // a zip, as every workbook is
}

// A figure as the grid shows it, its trailing zeros dropped as a number's
// text drops them: "897102.69", "100000", "0.1".
QString ShownNumber(long long cents)
{
    QString shown = QString::number(double(cents) / 100, 'f', 2);
    while (shown.endsWith(u'0'))
        shown.chop(1);
    if (shown.endsWith(u'.'))
        shown.chop(1);
    return shown;
}

// A spreadsheet keeps a number as the text the workbook stores, which Excel
// and every reader show once the format is taken off: each amount is stored
// as its shown cents ("897102.69", not "897102.6899999999"), in the rows as
// in the input above them and the totals below, over figures the library's
// own 16 digits get wrong and random ones. The rows' texts stay texts.
void XlsxModuleTest::amountsAreStoredAsShown()
{
    QVERIFY(XlsxModule::load(XlsxModule::paths()));
    std::vector<long long> cents = {89710269,    99852083, 99793,     1,         10,
                                    99999999999, 100000,   123456789, 3333333333};
    std::mt19937_64 random(20270101);
    for (int i = 0; i < 300; ++i)
        cents.push_back(static_cast<long long>(random() % 10'000'000'000ULL));
    ScheduleTable table;
    table.title = "Zelvane银行深圳分行按揭月供表";
    table.inputs = {{"按揭本金", ShownMoneyTableCell(897102.69L, "."), "元"}};
    table.header = {"期数", "月供额", "备注"};
    for (std::size_t row = 0; row < cents.size(); ++row)
        table.rows.push_back({IntegerCell(int(row) + 1),
                              ShownMoneyTableCell(static_cast<Extended>(cents[row]) / 100, "."),
                              TextCell(row % 2 ? "提前还款 <&>" : "")});
    table.totals = {TextCell("合计"), ShownMoneyTableCell(998520.83L, ".")};
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("schedule.xlsx"));
    WriteXlsx(table, path, QStringLiteral("Zelvane银行深圳分行按揭月供表"));

    QProcess reader;
    reader.start(
        QStringLiteral(MIVO_SYSTEM_PYTHON),
        {QStringLiteral("-B"), QStringLiteral(MIVO_TEST_SOURCE_DIR "/read-number-texts.py"), path});
    QVERIFY(reader.waitForFinished(60000));
    QCOMPARE(reader.exitCode(), 0);
    const QJsonArray stored = QJsonDocument::fromJson(reader.readAllStandardOutput()).array();
    QCOMPARE(stored.size(), qsizetype(2 * cents.size() + 2));
    QCOMPARE(stored.first().toString(), QStringLiteral("897102.69"));
    for (std::size_t row = 0; row < cents.size(); ++row) {
        QCOMPARE(stored[qsizetype(1 + 2 * row)].toString(), QString::number(row + 1));
        QCOMPARE(stored[qsizetype(2 + 2 * row)].toString(), ShownNumber(cents[row]));
    }
    QCOMPARE(stored.last().toString(), QStringLiteral("998520.83"));

    // As a spreadsheet reads the rows: a count, an amount in 0.00 and a
    // text, escaped on the way in and whole on the way out.
    QProcess sheetReader;
    sheetReader.start(
        QStringLiteral(MIVO_SYSTEM_PYTHON),
        {QStringLiteral("-B"), QStringLiteral(MIVO_TEST_SOURCE_DIR "/read-xlsx.py"), path});
    QVERIFY(sheetReader.waitForFinished(60000));
    QCOMPARE(sheetReader.exitCode(), 0);
    const QJsonArray rows =
        QJsonDocument::fromJson(sheetReader.readAllStandardOutput()).object()[u"rows"].toArray();
    const QJsonArray second = rows[6].toArray(); // after the title, input and header rows
    QCOMPARE(second[0].toObject()[u"kind"].toString(), QStringLiteral("number"));
    QCOMPARE(second[0].toObject()[u"value"].toInt(), 2);
    QCOMPARE(second[0].toObject()[u"format"].toString(), QStringLiteral("0"));
    QCOMPARE(second[1].toObject()[u"value"].toDouble(), double(cents[1]) / 100);
    QCOMPARE(second[1].toObject()[u"format"].toString(), QStringLiteral("0.00"));
    QCOMPARE(second[2].toObject()[u"kind"].toString(), QStringLiteral("text"));
    QCOMPARE(second[2].toObject()[u"value"].toString(), QStringLiteral("提前还款 <&>"));
    QCOMPARE(rows[5].toArray()[2].toObject()[u"kind"].toString(), QStringLiteral("empty"));
}

void XlsxModuleTest::refusesWithoutTheModule_data()
{
    QTest::addColumn<QString>("content"); // of the file at the module's place
    QTest::addColumn<QString>("problem");
    QTest::newRow("missing") << QString()
                             << QStringLiteral("找不到导出 Excel 工作簿所需的组件 mivo-xlsx.so");
    QTest::newRow("not a module") << QStringLiteral("not a library")
                                  << QStringLiteral(
                                         "导出 Excel 工作簿所需的组件 mivo-xlsx.so 无法载入");
}

void XlsxModuleTest::refusesWithoutTheModule()
{
    QFETCH(QString, content);
    QFETCH(QString, problem);
    QTemporaryDir folder;
    const QString module = folder.filePath(QStringLiteral("mivo-xlsx.so"));
    if (!content.isNull()) {
        QFile file(module);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content.toUtf8());
    }
    try {
        XlsxModule::load({module});
        QFAIL("a module loaded from nothing");
    } catch (const ClerkError &error) {
        QVERIFY2(error.problem().startsWith(problem), qPrintable(error.problem()));
        QCOMPARE(error.remedy(), QStringLiteral("请重新安装本程序，或改存为 CSV 或 PDF 文件！"));
        // The error box says it as one sentence, with no second remedy.
        const QString box =
            SaveFailureText(QStringLiteral("/home/clerk/按揭月供表.xlsx"), error.text());
        QVERIFY2(
            box.startsWith(QStringLiteral("无法保存文件“/home/clerk/按揭月供表.xlsx”：") + problem),
            qPrintable(box));
        QVERIFY2(box.endsWith(QStringLiteral("。请重新安装本程序，或改存为 CSV 或 PDF 文件！")),
                 qPrintable(box));
    }
}

MIVO_UI_TEST_MAIN(XlsxModuleTest)
#include "XlsxModuleTest.moc"
