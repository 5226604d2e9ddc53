#pragma once

#include "Extended.h"

#include <QDateEdit>

// A date-only picker in the system's long date format, edited field by field
// with the arrows; no calendar pop-up, no input method. A click selects the
// field under the pointer for typing, and Up and Down wrap within a field.
class DateTimePicker : public QDateEdit
{
    Q_OBJECT

public:
    explicit DateTimePicker(QWidget *parent = nullptr);

    // The date as an OLE Automation day number.
    TDateTime dateTime() const;

    static TDateTime toDateTime(const QDate &date);

protected:
    // Tab leaves the picker, as from any other control; the arrow keys move
    // between its fields.
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void selectFieldAtCursor();
};
