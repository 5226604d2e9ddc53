#pragma once

#include <QHeaderView>

// An events table's column header. Qt measures a header's sections in bold,
// so that a highlighted one still fits; these sections have the widths the
// table gives them, and in the planner's Song face bold is FreeType's
// emboldening of the same glyphs, with the same line height. Measured in the
// header's own font, a table no longer makes a bold font engine and
// emboldens every header glyph before the planner is first painted.
class EventTableHeader : public QHeaderView
{
    Q_OBJECT

public:
    explicit EventTableHeader(QWidget *parent = nullptr);

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override;
};
