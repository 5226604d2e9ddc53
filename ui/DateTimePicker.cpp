#include "DateTimePicker.h"

#include <QLocale>
#include <QRegularExpression>

namespace {

// Julian day of 30 December 1899, day 0 of the OLE Automation encoding.
constexpr qint64 OleEpochJulianDay = 2415019;

// The system's long date format without the day of the week, which Qt's
// formats carry (Chinese: "yyyy年M月d日dddd") and the box has no room for.
QString LongDateFormatWithoutWeekday()
{
    QString format = QLocale::system().dateFormat(QLocale::LongFormat);
    static const QRegularExpression weekday(QStringLiteral("[,，、]?\\s*dddd?\\s*[,，、]?\\s*"));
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
