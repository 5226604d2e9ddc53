#include "XlsxModule.h"
#include "ClerkError.h"
#include "SaveErrorText.h"
#include "UiTestMain.h"
#include "XlsxWriter.h"
#include "base/ScheduleTable.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The XLSX writer's module, loaded on the first workbook: found where the
// program is, and a clear sentence for the clerk where it is missing or
// broken.
class XlsxModuleTest : public QObject
{
    Q_OBJECT

private slots:
    void writesThroughTheModule();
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
