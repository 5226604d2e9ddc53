#pragma once

#include <QDialog>

class PagedReportLayout;
class QLabel;
class QPixmap;
class QPushButton;
class QScrollArea;

// "打印预览": the pages a print will send, one at a time, painted from the
// same layout as its PDF. Accepted by "打印", rejected by "关闭" or Escape.
// Qt's own preview would need a QPrinter, which asks the print server
// through Qt's CUPS plugin on the window's thread, with no bound on the
// wait; the layout is on the queue's paper already.
class PrintPreviewDialog : public QDialog
{
    Q_OBJECT

public:
    // `layout` must outlive the dialog.
    PrintPreviewDialog(const PagedReportLayout &layout, QWidget *parent = nullptr);

    int pageCount() const;
    // The page shown, as painted.
    QPixmap pagePixmap() const;
    void showPage(int page);

    QPushButton *previousButton;
    QPushButton *nextButton;
    QLabel *pageLabel; // "第 1 页／共 5 页"
    QPushButton *printButton;
    QPushButton *closeButton;

private:
    const PagedReportLayout &m_layout;
    QScrollArea *m_scroll;
    QLabel *m_pageView;
    int m_page = -1;
};
