#pragma once

#include <QString>

#include <xlsxwriter.h>

#include <memory>
#include <string>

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
    QByteArray m_folder;
    std::unique_ptr<lxw_workbook, decltype(&lxw_workbook_free)> m_workbook;
};
