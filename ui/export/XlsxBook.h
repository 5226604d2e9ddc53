#pragma once

#include <QString>

#include <xlsxwriter.h>

#include <memory>
#include <string>
#include <vector>

// libxlsxwriter's refusals as the clerk reads them: a ClerkError naming the
// library's reason.
[[noreturn]] void XlsxFail(lxw_error error);
void XlsxCheck(lxw_error error);
template <typename Made> Made *XlsxChecked(Made *made)
{
    if (!made)
        XlsxFail(LXW_ERROR_MEMORY_MALLOC_FAILED);
    return made;
}

// A workbook being written to `path`, with the formats its sheets share,
// each made once. The library's temporary files go beside the workbook,
// onto the disk whose room decides whether it can be written. Nothing is
// written unless close() is reached; what a failed close leaves at `path`
// is not a workbook: write to a StagedFile.
class XlsxBook
{
public:
    explicit XlsxBook(const QString &path);

    lxw_worksheet *addSheet(const std::string &name);
    // The number of `format` in the styles the library writes, 0 for none.
    int styleOf(lxw_format *format) const;
    // Rows a sheet writes as the file's XML itself (a schedule's, their
    // numbers as shown), which go in among the library's rows of that sheet
    // when the file is written; the library holds none up to `lastRow`
    // (0-based) from the first of them.
    struct SheetRows
    {
        lxw_row_t lastRow = 0;
        std::string xml;
    };
    void addRows(const lxw_worksheet *sheet, lxw_row_t lastRow, std::string xml);
    void setTitle(const QString &title);
    // Writes the file. Throws ClerkError with the system's reason for a
    // failure at the disk, and the library's otherwise.
    void close();

    lxw_format *bold;
    lxw_format *title;
    lxw_format *money;
    lxw_format *boldMoney;
    lxw_format *date;
    lxw_format *integer;
    // Text across a table's width, broken into lines where it is longer.
    lxw_format *wrapped;
    lxw_format *boldWrapped;

private:
    QString m_path;
    QByteArray m_folder;
    std::vector<lxw_worksheet *> m_sheets;
    std::vector<SheetRows> m_sheetRows;
    std::unique_ptr<lxw_workbook, decltype(&lxw_workbook_free)> m_workbook;
};
