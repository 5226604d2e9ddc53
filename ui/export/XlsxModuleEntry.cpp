// The entries of mivo-xlsx.so: WriteXlsx and WritePlanXlsx, with what they
// throw handed back as text, so that no exception crosses from the module
// into the program.
#include "ClerkError.h"
#include "PlanXlsxWriter.h"
#include "XlsxModule.h"
#include "XlsxWriter.h"

#include <exception>

namespace {

template <typename Writing> bool Answered(Writing writing, QString *problem, QString *remedy)
{
    try {
        writing();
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

} // namespace

extern "C" __attribute__((visibility("default"))) bool
mivo_xlsx_write(const ScheduleTable *table, const QString *path, const QString *title,
                QString *problem, QString *remedy)
{
    // The program calls the entry under this type.
    [[maybe_unused]] constexpr XlsxModule::Write entry = &mivo_xlsx_write;
    return Answered([&] { WriteXlsx(*table, *path, *title); }, problem, remedy);
}

extern "C" __attribute__((visibility("default"))) bool
mivo_xlsx_write_plan(const PlanWorkbook *workbook, const QString *path, const QString *title,
                     QString *problem, QString *remedy)
{
    [[maybe_unused]] constexpr XlsxModule::WritePlan entry = &mivo_xlsx_write_plan;
    return Answered([&] { WritePlanXlsx(*workbook, *path, *title); }, problem, remedy);
}
