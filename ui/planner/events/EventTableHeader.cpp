#include "planner/events/EventTableHeader.h"

#include <QStyleOptionHeaderV2>

EventTableHeader::EventTableHeader(QWidget *parent) : ActivationQuietView(Qt::Horizontal, parent)
{
    // As a table's own header is made.
    setSectionsClickable(true);
    setHighlightSections(true);
}

QSize EventTableHeader::sizeHint() const
{
    // The events models give their headers a text and nothing else: no
    // icon, font, size hint or sort indicator to measure.
    ensurePolished();
    QSize hint(0, 0);
    if (!model())
        return hint;
    QStyleOptionHeaderV2 option;
    initStyleOption(&option);
    for (int section = 0; section < count(); ++section) {
        if (isSectionHidden(section))
            continue;
        option.section = section;
        option.text = model()->headerData(section, orientation(), Qt::DisplayRole).toString();
        hint = hint.expandedTo(
            style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), this));
    }
    return hint;
}
