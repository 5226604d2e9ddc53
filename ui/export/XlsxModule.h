#pragma once

#include "base/ScheduleTable.h"
#include "summary/SummaryTable.h"

#include <QString>
#include <QStringList>

// The XLSX writer is a module of its own, mivo-xlsx.so, which brings
// libxlsxwriter and the libraries under it (zlib's minizip, libcrypto): it is
// loaded on the first export to a workbook, not at every start. WriteXlsx
// (XlsxWriter.h) and WritePlanXlsx (PlanXlsxWriter.h) go through it.
class XlsxModule
{
public:
    // The module's entries: true once the workbook is written; otherwise the
    // problem, and the remedy where the problem is one the clerk can act on.
    using Write = bool (*)(const ScheduleTable *table, const QString *path, const QString *title,
                           QString *problem, QString *remedy);
    using WritePlan = bool (*)(const PlanWorkbook *workbook, const QString *path,
                               const QString *title, QString *problem, QString *remedy);
    struct Entries
    {
        Write write = nullptr;
        WritePlan writePlan = nullptr;
        explicit operator bool() const { return write && writePlan; }
    };

    // Where the module is looked for: where it is installed beside the
    // program, then, for a program run from the build tree, where it is built.
    static QStringList paths();

    // The writers of the first of `paths` that loads with both. Throws
    // ClerkError naming the module where none does.
    static Entries load(const QStringList &paths);

    // The names the module's entries are exported under.
    static constexpr const char *EntryName = "mivo_xlsx_write";
    static constexpr const char *PlanEntryName = "mivo_xlsx_write_plan";
};
