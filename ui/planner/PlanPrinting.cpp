#include "planner/PlanPrinting.h"

#include "ClerkError.h"
#include "PagedReportLayout.h"
#include "PrintPreviewDialog.h"
#include "PrintSpooler.h"
#include "ReportPages.h"

#include <optional>

void PrintWithPreview(QWidget *parent, const PagedReport &report, const QFont &font,
                      const QString &title)
{
    // The preview shows the pages as the queue will print them.
    const PrintQueue queue = DefaultQueueWhilePainting();
    std::optional<PagedReportLayout> layout;
    try {
        layout.emplace(report, font, PageLayoutFor(queue));
    } catch (const ClerkError &error) {
        throw PrintRefusal(error);
    }
    // The preview's 打印 is the clerk's answer: nothing more is asked.
    PrintPreviewDialog preview(*layout, parent);
    if (preview.exec() != QDialog::Accepted)
        return;
    SubmitWhilePainting(queue, layout->pdf(title), title);
}
