/*
 * Makes a PDF in a byte array: the constructor fixes title, resolution and page before the painter
 * begins, and finish() closes the document before handing out its bytes.
 */
#include "ReportPdfDocument.h"

#include "ReportFont.h"

#include <stdexcept>

namespace {

const char *const DocumentFailedMessage = "Printing failed: the print document could not be made";

} // namespace

ReportPdfDocument::ReportPdfDocument(const QString &title, const QPageLayout &layout)
    : m_buffer(&m_pdf)
{
    m_buffer.open(QIODevice::WriteOnly);
    m_writer.setTitle(title);
    m_writer.setCreator(title);
    m_writer.setResolution(Resolution);
    const QRectF paint = layout.paintRect(QPageLayout::Point);
    if (paint.width() <= 0 || paint.height() <= 0 || !m_writer.setPageLayout(layout))
        throw std::runtime_error(PrintableAreaTooSmallMessage);
    if (!m_painter.begin(&m_writer))
        throw std::runtime_error(DocumentFailedMessage);
}

QByteArray ReportPdfDocument::finish()
{
    // m_pdf is whole only once end() has run; a second finish() throws, the painter being inactive
    // by then.
    if (!m_painter.end() || !m_buffer.isOpen())
        throw std::runtime_error(DocumentFailedMessage);
    return m_pdf;
}
