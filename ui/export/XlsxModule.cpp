#include "XlsxModule.h"

#include "ClerkError.h"
#include "XlsxWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <dlfcn.h>

#include <stdexcept>

namespace {

const QString MissingRemedy = QStringLiteral("请重新安装本程序，或改存为 CSV 或 PDF 文件！");

} // namespace

QStringList XlsxModule::paths()
{
    const QString programFolder = QCoreApplication::applicationDirPath();
    QStringList paths = {QDir::cleanPath(
        QDir(programFolder).filePath(QStringLiteral(MIVO_XLSX_MODULE_FROM_BINDIR)))};
    if (programFolder.startsWith(QStringLiteral(MIVO_BUILD_TREE "/")))
        paths << QStringLiteral(MIVO_XLSX_MODULE_IN_BUILD_TREE);
    return paths;
}

XlsxModule::Write XlsxModule::load(const QStringList &paths)
{
    QString failure;
    for (const QString &path : paths) {
        if (!QFileInfo::exists(path))
            continue;
        // Local: the module's libraries stay its own.
        void *module = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            failure = QString::fromLocal8Bit(dlerror());
            continue;
        }
        if (void *entry = dlsym(module, EntryName))
            return reinterpret_cast<Write>(entry);
        failure = QString::fromLocal8Bit(dlerror());
        dlclose(module);
    }
    const QString name = QFileInfo(paths.value(0)).fileName();
    if (failure.isEmpty())
        throw ClerkError(QStringLiteral("找不到导出 Excel 工作簿所需的组件 %1").arg(name),
                         MissingRemedy);
    throw ClerkError(
        QStringLiteral("导出 Excel 工作簿所需的组件 %1 无法载入（%2）").arg(name, failure),
        MissingRemedy);
}

void WriteXlsx(const ScheduleTable &table, const QString &path, const QString &documentTitle)
{
    // Loaded once, on the first workbook; a failed load is tried again on
    // the next one.
    static XlsxModule::Write write = nullptr;
    if (!write)
        write = XlsxModule::load(XlsxModule::paths());
    QString problem, remedy;
    if (write(&table, &path, &documentTitle, &problem, &remedy))
        return;
    if (remedy.isEmpty())
        throw std::runtime_error(problem.toStdString());
    throw ClerkError(problem, remedy);
}
