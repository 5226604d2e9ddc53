#include "DateTimePicker.h"

#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QRegularExpression>

namespace {

// Julian day of 30 December 1899, day 0 of the OLE Automation encoding.
constexpr qint64 OleEpochJulianDay = 2415019;

// The system's long date format without the day of the week, which Qt's
// formats carry (Chinese: "yyyy年M月d日dddd") and the box has no room for.
QString LongDateFormatWithoutWeekday()
{
    QString format = QLocale::system().dateFormat(QLocale::LongFormat);
    // The separators around it go with it, the Arabic comma too.
    static const QRegularExpression weekday(QStringLiteral("[,，、،]?\\s*dddd?\\s*[,，、،]?\\s*"));
    format.replace(weekday, QString());
    return format.trimmed();
}

} // namespace

DateTimePicker::DateTimePicker(QWidget *parent) : QDateEdit(parent)
{
    setCalendarPopup(false);
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    setDisplayFormat(LongDateFormatWithoutWeekday());
    // The range the calendar of the counter's systems covers.
    setDateRange(QDate(1601, 1, 1), QDate(9999, 12, 31));
    setAttribute(Qt::WA_InputMethodEnabled, false);
    // Up and Down wrap within a field, as the platform's pickers do:
    // December to January, the 31st to the 1st, the year unchanged.
    setWrapping(true);
    lineEdit()->installEventFilter(this);
}

bool DateTimePicker::eventFilter(QObject *watched, QEvent *event)
{
    // Clicks on the text go to the inner line edit: let it place the cursor
    // first, then select the field the cursor is in.
    const bool click =
        event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::MouseButtonDblClick;
    if (watched == lineEdit() && click &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        static_cast<QObject *>(lineEdit())->event(event);
        selectFieldAtCursor();
        return true;
    }
    return QDateEdit::eventFilter(watched, event);
}

void DateTimePicker::selectFieldAtCursor()
{
    // A clicked field is selected whole, so that digits typed next replace
    // it, as after an arrow key.
    const Section section = currentSection();
    if (section != NoSection)
        setSelectedSection(section);
}

TDateTime DateTimePicker::dateTime() const
{
    return toDateTime(date());
}

TDateTime DateTimePicker::toDateTime(const QDate &date)
{
    return static_cast<TDateTime>(date.toJulianDay() - OleEpochJulianDay);
}

bool DateTimePicker::focusNextPrevChild(bool next)
{
    return QWidget::focusNextPrevChild(next);
}
