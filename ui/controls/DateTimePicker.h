#pragma once

#include "base/Extended.h"

#include <QDateEdit>

// A date-only picker in the system's long date format, edited field by field
// with the arrows; no calendar pop-up, no input method. A click selects the
// field under the pointer for typing, and Up and Down wrap within a field.
// The date is shown whole: where the locale's long date is too wide for the
// box, the text is shown smaller, down to 12 px.
class DateTimePicker : public QDateEdit
{
    Q_OBJECT

public:
    explicit DateTimePicker(QWidget *parent = nullptr);

    // The date as an OLE Automation day number.
    TDateTime oleDateTime() const;

    static TDateTime toDateTime(const QDate &date);

    // The width the text has inside the box.
    int textRoom() const;

protected:
    // Tab leaves the picker, as from any other control; the arrow keys move
    // between its fields.
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void selectFieldAtCursor();
    void fitText();

    QString m_fittedText;
    int m_fittedRoom = -1;
};
