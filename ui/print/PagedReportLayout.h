#pragma once

#include "PagedReport.h"

#include <QByteArray>
#include <QFont>
#include <QPageLayout>

#include <vector>

class QImage;
class QPainter;

// A PagedReport laid out on paper: the pages the PDF, the print and the
// preview all show, from this one layout. The font is fitted to the widest
// line as ReportPdf fits it.
class PagedReportLayout
{
public:
    // Throws as FitReportFont does, and std::runtime_error
    // (PrintableAreaTooSmallMessage) when a page cannot hold its head, a
    // section's column header and one line under it.
    PagedReportLayout(const PagedReport &report, const QFont &font, const QPageLayout &layout);

    int pageCount() const { return int(m_pages.size()); }
    // "第 2 页／共 5 页", for a page from 0.
    QString pageNumber(int page) const;

    // One document of all the pages, titled `title`.
    QByteArray pdf(const QString &title) const;
    // Page `page` (from 0) on white paper, `dpi` dots per inch.
    QImage pageImage(int page, qreal dpi) const;

private:
    // In units of Resolution, from the top left of the printable area.
    void paintPage(QPainter &painter, int page) const;

    QString m_title;
    QString m_customer;
    QFont m_font;
    QPageLayout m_layout;
    qreal m_lineHeight = 0;
    qreal m_ascent = 0;
    qreal m_right = 0;     // where the page number ends: the widest line's end
    qreal m_ruleStart = 0; // under the title, from its first character
    std::vector<QStringList> m_pages;
};
