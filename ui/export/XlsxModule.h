#pragma once

#include "ScheduleTable.h"

#include <QString>
#include <QStringList>

// The XLSX writer is a module of its own, mivo-xlsx.so, which brings
// libxlsxwriter and the libraries under it (zlib's minizip, libcrypto): it is
// loaded on the first export to a workbook, not at every start. WriteXlsx
// (XlsxWriter.h) goes through it.
class XlsxModule
{
public:
    // The module's entry: true once the workbook is written; otherwise the
    // problem, and the remedy where the problem is one the clerk can act on.
    using Write = bool (*)(const ScheduleTable *table, const QString *path, const QString *title,
                           QString *problem, QString *remedy);

    // Where the module is looked for: where it is installed beside the
    // program, then, for a program run from the build tree, where it is built.
    static QStringList paths();

    // The writer of the first of `paths` that loads. Throws ClerkError naming
    // the module where none does.
    static Write load(const QStringList &paths);

    // The name the module's entry is exported under.
    static constexpr const char *EntryName = "mivo_xlsx_write";
};
