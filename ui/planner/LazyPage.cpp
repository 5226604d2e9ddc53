#include "planner/LazyPage.h"

#include <QVBoxLayout>

LazyPage::LazyPage(std::function<QWidget *(QWidget *parent)> make, QWidget *parent)
    : QWidget(parent), m_make(std::move(make))
{
    // The page fills the tab as it would stand in it alone.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

void LazyPage::build()
{
    if (!m_make)
        return;
    // Taken first: a page that asks for itself while being made is not made
    // twice.
    const std::function<QWidget *(QWidget *)> make = std::move(m_make);
    m_make = nullptr;
    QWidget *page = make(this);
    layout()->addWidget(page);
    // Shown and placed now, not on the next turn of the event loop, so that
    // the tab is never painted empty.
    page->show();
    layout()->activate();
}

void LazyPage::showEvent(QShowEvent *event)
{
    build();
    QWidget::showEvent(event);
}
