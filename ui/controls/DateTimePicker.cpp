#include "DateTimePicker.h"

#include "CompactSpinBoxStyle.h"
#include "QDateDays.h"

#include <algorithm>

#include <QEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>

namespace {

// The smallest the text may become to fit the box.
constexpr int SmallestPixelSize = 12;

bool IsListSeparator(QChar c)
{
    return c == u',' || c == u'，' || c == u'、' || c == u'،';
}

// The locale's long date format without the day of the week, which Qt's
// formats carry (Chinese: "yyyy年M月d日dddd") and the box has no room for.
// The separators around it go with it, the Arabic comma too: a separator,
// spaces, "ddd" or "dddd", spaces, a separator and spaces. Scanned by hand:
// a regular expression would bring its library's pages into every start.
QString LongDateFormatWithoutWeekday(const QLocale &locale)
{
    const QString format = locale.dateFormat(QLocale::LongFormat);
    const qsizetype size = format.size();
    const auto skipSpaces = [&](qsizetype at) {
        while (at < size && format[at].isSpace())
            ++at;
        return at;
    };
    QString kept;
    for (qsizetype at = 0; at < size;) {
        qsizetype end = IsListSeparator(format[at]) ? at + 1 : at;
        end = skipSpaces(end);
        if (QStringView(format).mid(end, 3) == u"ddd") {
            end += 3;
            if (end < size && format[end] == u'd')
                ++end;
            end = skipSpaces(end);
            if (end < size && IsListSeparator(format[end]))
                ++end;
            at = skipSpaces(end);
            continue;
        }
        kept += format[at++];
    }
    return kept.trimmed();
}

} // namespace

DateTimePicker::DateTimePicker(QWidget *parent) : QDateEdit(parent)
{
    setCalendarPopup(false);
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    // A narrow frame and narrow arrows leave the date more room.
    auto *style = new CompactSpinBoxStyle;
    style->setParent(this);
    setStyle(style);
    setDisplayFormat(LongDateFormatWithoutWeekday(locale()));
    // The range the calendar of the counter's systems covers.
    setDateRange(QDate(1601, 1, 1), QDate(9999, 12, 31));
    setAttribute(Qt::WA_InputMethodEnabled, false);
    // Up and Down wrap within a field, as the platform's pickers do:
    // December to January, the 31st to the 1st, the year unchanged.
    setWrapping(true);
    lineEdit()->installEventFilter(this);
    connect(this, &QDateTimeEdit::dateChanged, this, &DateTimePicker::fitText);
}

void DateTimePicker::changeEvent(QEvent *event)
{
    QDateEdit::changeEvent(event);
    if (event->type() == QEvent::LocaleChange) {
        setDisplayFormat(LongDateFormatWithoutWeekday(locale()));
        m_fittedText.clear();
        fitText();
    } else if (event->type() == QEvent::FontChange) {
        m_fittedText.clear();
        fitText();
    }
}

void DateTimePicker::resizeEvent(QResizeEvent *event)
{
    QDateEdit::resizeEvent(event);
    fitText();
}

void DateTimePicker::showEvent(QShowEvent *event)
{
    QDateEdit::showEvent(event);
    fitText();
}

int DateTimePicker::textRoom() const
{
    // The inner box keeps two pixels clear on either side, and the cursor
    // takes one.
    return lineEdit()->contentsRect().width() - 2 * 2 - 1;
}

void DateTimePicker::fitText()
{
    // The whole date stays readable: where the locale's long date does not
    // fit at the box's own size, the largest size down to 12 px that fits.
    // Where even that is too wide (September in English or German), the
    // letters at 12 px move a little closer together.
    const QString text = lineEdit()->text();
    const int room = textRoom();
    // Fitted when the box is shown and whenever what it shows changes; each
    // size tried loads the font afresh, which start-up would pay for.
    if (!isVisible() || (text == m_fittedText && room == m_fittedRoom))
        return;
    m_fittedText = text;
    m_fittedRoom = room;

    QFont shown = font();
    const auto width = [&] { return QFontMetrics(shown).horizontalAdvance(text); };
    if (shown.pixelSize() > 0) {
        const int full = width();
        if (full > room) {
            // Text widths scale with the size; start at the size the ratio
            // gives, then step down while hinting still leaves it too wide.
            int size =
                std::clamp(shown.pixelSize() * room / full, SmallestPixelSize, shown.pixelSize());
            shown.setPixelSize(size);
            while (width() > room && size > SmallestPixelSize)
                shown.setPixelSize(--size);
            for (int spacing = 97; width() > room && spacing >= 88; spacing -= 3)
                shown.setLetterSpacing(QFont::PercentageSpacing, spacing);
        }
    }
    if (lineEdit()->font() != shown)
        lineEdit()->setFont(shown);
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

TDateTime DateTimePicker::oleDateTime() const
{
    return toDateTime(date());
}

TDateTime DateTimePicker::toDateTime(const QDate &date)
{
    return DayNumber(date);
}

bool DateTimePicker::focusNextPrevChild(bool next)
{
    return QWidget::focusNextPrevChild(next);
}
