// The entry of mivo-xlsx.so: WriteXlsx, with what it throws handed back as
// text, so that no exception crosses from the module into the program.
#include "ClerkError.h"
#include "XlsxModule.h"
#include "XlsxWriter.h"

#include <exception>

extern "C" __attribute__((visibility("default"))) bool
mivo_xlsx_write(const ScheduleTable *table, const QString *path, const QString *title,
                QString *problem, QString *remedy)
{
    // The program calls the entry under this type.
    [[maybe_unused]] constexpr XlsxModule::Write entry = &mivo_xlsx_write;
    try {
        WriteXlsx(*table, *path, *title);
        return true;
    } catch (const ClerkError &error) {
        *problem = error.problem();
        *remedy = error.remedy();
    } catch (const std::exception &error) {
        *problem = QString::fromUtf8(error.what());
    } catch (...) {
        *problem = QStringLiteral("Excel 工作簿写入出错");
    }
    return false;
}
