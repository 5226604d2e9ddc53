/*
 * Finds and loads the XLSX module on demand and forwards both kinds of workbook to it. WriteXlsx
 * and WritePlanXlsx fetch the cached entry points, call across the module's boundary, and turn a
 * false result with its texts back into an exception. Callers therefore see ordinary functions
 * that throw.
 */
#include "XlsxModule.h"

#include "ClerkError.h"
#include "PlanXlsxWriter.h"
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
    // The slash keeps a sibling folder from matching: with a tree at /src/build, /src/build2/bin
    // is not inside it.
    if (programFolder.startsWith(QStringLiteral(MIVO_BUILD_TREE "/")))
        paths << QStringLiteral(MIVO_XLSX_MODULE_IN_BUILD_TREE);
    return paths;
}

XlsxModule::Entries XlsxModule::load(const QStringList &paths)
{
    // Stays empty while candidates are merely absent, which is how the end tells "not found" from
    // "cannot be loaded". With several failures the last one is reported.
    QString failure;
    for (const QString &path : paths) {
        if (!QFileInfo::exists(path))
            continue;
        // Local: the module's libraries stay its own.
        void *module = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
        // RTLD_NOW resolves the functions at load, so an unresolved one shows up here and not
        // halfway through a write.
        if (!module) {
            failure = QString::fromLocal8Bit(dlerror());
            continue;
        }
        void *write = dlsym(module, EntryName);
        // Looked up only after the first succeeds, so dlerror() below speaks of the entry that is
        // missing.
        void *writePlan = write ? dlsym(module, PlanEntryName) : nullptr;
        // The handle is deliberately left open on success: closing it could unmap the code these
        // pointers lead to.
        if (writePlan)
            return {reinterpret_cast<Write>(write), reinterpret_cast<WritePlan>(writePlan)};
        // Taken before dlclose, which may replace the pending message.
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

namespace {

// Loaded once, on the first workbook; a failed load is tried again on the
// next one.
const XlsxModule::Entries &Module()
{
    static XlsxModule::Entries entries;
    // When load throws, `entries` stays empty, and the next call comes here again.
    if (!entries)
        entries = XlsxModule::load(XlsxModule::paths());
    return entries;
}

void Answer(bool written, const QString &problem, const QString &remedy)
{
    if (written)
        return;
    // The module fills in a remedy only from a ClerkError, so an empty one means another kind of
    // exception, rethrown with its text alone.
    if (remedy.isEmpty())
        throw std::runtime_error(problem.toStdString());
    throw ClerkError(problem, remedy);
}

} // namespace

void WriteXlsx(const ScheduleTable &table, const QString &path, const QString &documentTitle)
{
    const XlsxModule::Write write = Module().write;
    QString problem, remedy;
    // Answer takes both strings by reference, so it sees what the module stored in them, whatever
    // order the arguments are evaluated in.
    Answer(write(&table, &path, &documentTitle, &problem, &remedy), problem, remedy);
}

void WritePlanXlsx(const PlanWorkbook &workbook, const QString &path, const QString &documentTitle)
{
    const XlsxModule::WritePlan write = Module().writePlan;
    QString problem, remedy;
    Answer(write(&workbook, &path, &documentTitle, &problem, &remedy), problem, remedy);
}
