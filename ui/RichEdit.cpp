#include "RichEdit.h"

#include "PrintSpooler.h"

#include <QDir>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTemporaryFile>
#include <QtPrintSupport/qtprintsupportglobal.h>
#if QT_CONFIG(printer)
#include <QPrinter>
#include <QPrinterInfo>
#endif

#include <stdexcept>

namespace {

// The window's pixel sizes are meant at 96 dots per inch: 16 px is 12 pt.
constexpr qreal DesignDpi = 96.0;

} // namespace

RichEdit::RichEdit(QWidget *parent) : QPlainTextEdit(parent)
{
    setReadOnly(true);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setUndoRedoEnabled(false);
}

QStringList RichEdit::lines() const
{
    return toPlainText().split(QLatin1Char('\n'));
}

void RichEdit::setLines(const QStringList &lines)
{
    setPlainText(lines.join(QLatin1Char('\n')));
}

void RichEdit::paintPages(QPagedPaintDevice *device) const
{
    QFont paperFont = font();
    if (paperFont.pixelSize() > 0)
        paperFont.setPointSizeF(paperFont.pixelSize() * 72.0 / DesignDpi);

    QPainter painter;
    if (!painter.begin(device))
        throw std::runtime_error("Printing failed: the print job could not be started");
    painter.setFont(paperFont);
    const QFontMetricsF metrics(paperFont, device);
    const qreal lineHeight = metrics.lineSpacing();
    const qreal pageHeight = painter.viewport().height();

    qreal y = 0;
    for (const QString &line : lines()) {
        if (y > 0 && y + lineHeight > pageHeight) {
            device->newPage();
            y = 0;
        }
        painter.drawText(QPointF(0, y + metrics.ascent()), line);
        y += lineHeight;
    }
    if (!painter.end())
        throw std::runtime_error("Printing failed: the print job could not be finished");
}

void RichEdit::print(const QString &title) const
{
#if !QT_CONFIG(printer)
    Q_UNUSED(title);
    throw std::runtime_error("There is no default printer currently selected");
#else
    const QPrinterInfo printerInfo = QPrinterInfo::defaultPrinter();
    if (printerInfo.isNull())
        throw std::runtime_error("There is no default printer currently selected");

    // The page as the queue describes it; the text starts at the corner of
    // its printable area and uses all of it.
    QPrinter printer(printerInfo, QPrinter::HighResolution);
    const QPageLayout queueLayout = printer.pageLayout();

    QTemporaryFile pdf(QDir::tempPath() + QStringLiteral("/mivo-XXXXXX.pdf"));
    if (!pdf.open())
        throw std::runtime_error("Printing failed: no room for the print file");
    pdf.close();

    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf.fileName());
    printer.setDocName(title);
    printer.setPageLayout(QPageLayout(queueLayout.pageSize(), queueLayout.orientation(),
                                      queueLayout.minimumMargins(), queueLayout.units()));
    paintPages(&printer);
    if (printer.printerState() == QPrinter::Error)
        throw std::runtime_error("Printing failed: the print file could not be written");

    SpoolPdf(printerInfo.printerName(), pdf.fileName(), title);
#endif
}
