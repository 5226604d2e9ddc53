#pragma once

#include "ActivationRepaint.h"

#include <QHeaderView>

// An events table's column header. Qt works out a header's height from its
// sections measured in bold, the face a section takes while the selection
// meets its column; in the planner's Chinese faces bold is FreeType's
// emboldening of the same glyphs, with the same line height. Measured in
// the header's own font, the height no longer makes a bold font engine and
// emboldens every header glyph before the planner is first painted. A
// section's own size hint, which fits a column to its contents, stays Qt's.
class EventTableHeader : public ActivationQuietView<QHeaderView>
{
    Q_OBJECT

public:
    explicit EventTableHeader(QWidget *parent = nullptr);

    QSize sizeHint() const override;
};
