/*
 * Wraps a libxlsxwriter workbook from creation to the closing write, and turns the library's error
 * codes and null results into ClerkError. The constructor opens the workbook and makes the shared
 * formats; sheets and properties are added next, and close() comes last. The workbook owns its
 * sheets and formats, so their raw pointers are dead once it is closed or destroyed.
 */
#include "XlsxBook.h"

#include "ClerkError.h"
#include "SaveErrorText.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

void XlsxFail(lxw_error error)
{
    QString reason = QString::fromUtf8(lxw_strerror(error)).trimmed();
    // The reason is set inside brackets, so its closing full stops go: "Failed.." would become
    // "Failed".
    while (reason.endsWith(u'.'))
        reason.chop(1);
    throw ClerkError(QStringLiteral("Excel 工作簿写入出错（%1）").arg(reason), SaveRemedy);
}

void XlsxCheck(lxw_error error)
{
    if (error != LXW_NO_ERROR)
        XlsxFail(error);
}

namespace {

lxw_workbook *Open(const QString &path, QByteArray &folder)
{
    // Handed back to the caller because `tmpdir` takes a writable char pointer, which data() on a
    // kept array supplies.
    folder = QFile::encodeName(QFileInfo(path).absolutePath());
    lxw_workbook_options options{};
    options.tmpdir = folder.data();
    return XlsxChecked(workbook_new_opt(QFile::encodeName(path).constData(), &options));
}

} // namespace

// Open assigns to `m_folder`, which is constructed by then only because it is declared before
// `m_workbook`; keep that order.
XlsxBook::XlsxBook(const QString &path) : m_workbook(Open(path, m_folder), &lxw_workbook_free)
{
    lxw_workbook *book = m_workbook.get();
    const auto format = [book] { return XlsxChecked(workbook_add_format(book)); };
    bold = format();
    format_set_bold(bold);
    title = format();
    format_set_bold(title);
    format_set_font_size(title, 14);
    format_set_align(title, LXW_ALIGN_CENTER);
    money = format();
    format_set_num_format(money, "0.00");
    boldMoney = format();
    format_set_bold(boldMoney);
    format_set_num_format(boldMoney, "0.00");
    date = format();
    // The quoted characters are literal text: serial 45356 shows as 2024年3月5日.
    format_set_num_format(date, "yyyy\"年\"m\"月\"d\"日\"");
    integer = format();
    format_set_num_format(integer, "0");
    wrapped = format();
    format_set_text_wrap(wrapped);
    format_set_align(wrapped, LXW_ALIGN_VERTICAL_TOP);
    boldWrapped = format();
    format_set_bold(boldWrapped);
    format_set_text_wrap(boldWrapped);
    format_set_align(boldWrapped, LXW_ALIGN_VERTICAL_TOP);
}

lxw_worksheet *XlsxBook::addSheet(const std::string &name)
{
    return XlsxChecked(workbook_add_worksheet(m_workbook.get(), name.c_str()));
}

void XlsxBook::setTitle(const QString &title)
{
    const QByteArray text = title.toUtf8();
    lxw_doc_properties properties{};
    properties.title = const_cast<char *>(text.constData());
    XlsxCheck(workbook_set_properties(m_workbook.get(), &properties));
}

void XlsxBook::close()
{
    // Closing writes the file and frees the workbook, whatever it returns.
    // The library's failures at the disk leave the system's reason in errno.
    errno = 0;
    // release() gives up ownership first, since the library frees the workbook itself; the
    // unique_ptr would otherwise free it twice. No sheet or title can be added after this.
    const lxw_error error = workbook_close(m_workbook.release());
    // Read at once, before another call can overwrite errno.
    const int cause = errno;
    switch (error) {
    case LXW_NO_ERROR:
        return;
    case LXW_ERROR_CREATING_XLSX_FILE:
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE:
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE:
        // With errno still 0 there is no system reason to name, so the library's own text is used
        // below.
        if (cause != 0)
            throw ClerkError(SaveErrorText(cause), SaveRemedy);
        break;
    default:
        break;
    }
    XlsxFail(error);
}
