#include "EventTableHeader.h"

#include <QStyleOptionHeaderV2>

EventTableHeader::EventTableHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
{
    // As a table's own header is made.
    setSectionsClickable(true);
    setHighlightSections(true);
}

QSize EventTableHeader::sectionSizeFromContents(int logicalIndex) const
{
    // The events models give their headers a text and nothing else: no
    // icon, font, size hint or sort indicator to measure.
    ensurePolished();
    QStyleOptionHeaderV2 option;
    initStyleOption(&option);
    option.section = logicalIndex;
    option.text = model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
    return style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), this);
}
