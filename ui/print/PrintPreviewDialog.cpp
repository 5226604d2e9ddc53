/*
 * Shows the pages of a finished layout one at a time as images and leaves the printing to the
 * caller, who learns the choice from the dialog's result. Buttons and keys all turn pages through
 * showPage, which keeps the picture, the label and the enabled buttons in step.
 */
#include "PrintPreviewDialog.h"

#include "PagedReportLayout.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The paper as the screen shows its size.
constexpr qreal ScreenDpi = 96;

} // namespace

PrintPreviewDialog::PrintPreviewDialog(const PagedReportLayout &layout, QWidget *parent)
    : QDialog(parent), m_layout(layout)
{
    setObjectName(QStringLiteral("PrintPreviewDialog"));
    setWindowTitle(QStringLiteral("打印预览"));

    m_pageView = new QLabel(this);
    m_pageView->setAlignment(Qt::AlignCenter);
    m_scroll = new QScrollArea(this);
    m_scroll->setWidget(m_pageView);
    // The label grows with the viewport, which keeps a small page centred; a larger page scrolls.
    m_scroll->setWidgetResizable(true);
    m_scroll->setAlignment(Qt::AlignCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);

    previousButton = new QPushButton(QStringLiteral("上一页"), this);
    nextButton = new QPushButton(QStringLiteral("下一页"), this);
    pageLabel = new QLabel(this);
    printButton = new QPushButton(QStringLiteral("打印"), this);
    closeButton = new QPushButton(QStringLiteral("关闭"), this);
    printButton->setDefault(true);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(previousButton);
    buttons->addWidget(nextButton);
    buttons->addWidget(pageLabel);
    buttons->addStretch();
    buttons->addWidget(printButton);
    buttons->addWidget(closeButton);
    auto *layoutBox = new QVBoxLayout(this);
    layoutBox->addWidget(m_scroll, 1);
    layoutBox->addLayout(buttons);

    connect(previousButton, &QPushButton::clicked, this, [this] { showPage(m_page - 1); });
    connect(nextButton, &QPushButton::clicked, this, [this] { showPage(m_page + 1); });
    connect(printButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    // The shortcuts belong to the dialog, so they work whichever of its widgets has the focus and
    // are deleted with it.
    const auto shortcut = [this](QKeySequence keys, auto slot) {
        connect(new QShortcut(keys, this), &QShortcut::activated, this, slot);
    };
    shortcut(QKeySequence(Qt::Key_PageUp), [this] { showPage(m_page - 1); });
    shortcut(QKeySequence(Qt::Key_PageDown), [this] { showPage(m_page + 1); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Home), [this] { showPage(0); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_End), [this] { showPage(m_layout.pageCount() - 1); });

    // Has to come before the size is read, as the label has no pixmap until then.
    showPage(0);
    // The whole page where the screen has room for it, else as much as fits.
    const QSize page = m_pageView->pixmap().size();
    // A page of 793 x 1123 asks for 853 x 1223; where 1920 x 1040 is available, the limit of 1728
    // x 936 cuts that to 853 x 936.
    QSize wanted(page.width() + 60, page.height() + 100);
    if (const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        wanted = wanted.boundedTo(screen->availableGeometry().size() * 0.9);
    resize(wanted);
}

int PrintPreviewDialog::pageCount() const
{
    return m_layout.pageCount();
}

QPixmap PrintPreviewDialog::pagePixmap() const
{
    return m_pageView->pixmap();
}

void PrintPreviewDialog::showPage(int page)
{
    // Callers may step past either end: of 5 pages, 5 becomes 4 and -1 becomes 0. The inner max
    // keeps the upper bound from falling below the lower one, which std::clamp requires.
    page = std::clamp(page, 0, std::max(m_layout.pageCount() - 1, 0));
    // Asking for the page already shown keeps its scroll position. m_page starts at -1, so the
    // first call does paint.
    if (page == m_page || m_layout.pageCount() == 0)
        return;
    m_page = page;
    m_pageView->setPixmap(QPixmap::fromImage(m_layout.pageImage(page, ScreenDpi)));
    m_scroll->verticalScrollBar()->setValue(0);
    pageLabel->setText(m_layout.pageNumber(page));
    previousButton->setEnabled(page > 0);
    nextButton->setEnabled(page + 1 < m_layout.pageCount());
}
