/*
 * Lays the report out for the default queue, shows it in a preview, and after a second
 * confirmation submits that same layout as a PDF to the same queue.
 */
#include "PlanPrinting.h"

#include "ClerkError.h"
#include "MessageBoxes.h"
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
    // Optional because the layout is built inside the try but used after it.
    std::optional<PagedReportLayout> layout;
    try {
        layout.emplace(report, font, PageLayoutFor(queue));
    } catch (const ClerkError &error) {
        throw PrintRefusal(error);
    }
    PrintPreviewDialog preview(*layout, parent);
    if (preview.exec() != QDialog::Accepted)
        return;
    if (!AskConfirmation(parent, QStringLiteral("打印机准备好了吗?")))
        return;
    SubmitWhilePainting(queue, layout->pdf(title), title);
}
