#include "TypedDateEdit.h"

#include "QDateDays.h"
#include "base/OleDate.h"
#include "base/TypedInput.h"

#include <QKeyEvent>

#include <algorithm>

namespace {

// Longer than any date written in the forms the box takes.
constexpr int MaxTypedLength = 32;

} // namespace

TypedDateEdit::TypedDateEdit(QWidget *parent) : FirstLineEdit(parent)
{
    setMaxLength(MaxTypedLength);
    setToolTip(QStringLiteral("可输入 2021-7-27、2021/7/27、20210727 或 2021年7月27日，"
                              "按回车或离开此框生效；↑↓调整光标处的年、月或日"));
    // Room for the widest date the box shows, as the line edit lays out its text.
    QFontMetrics metrics = fontMetrics();
    setMinimumWidth(metrics.horizontalAdvance(QStringLiteral("0000年00月00日")) +
                    metrics.averageCharWidth() * 2 + 8);
    connect(this, &QLineEdit::editingFinished, this, &TypedDateEdit::confirm);
    setDate(QDate::currentDate());
}

QString TypedDateEdit::dateText(const QDate &date)
{
    return QString::fromStdString(DateText(CivilDateOf(date)));
}

QString TypedDateEdit::wrongMessage(const QString &field)
{
    return QStringLiteral("请正确输入%1（如2021-7-27或2021年7月27日）！").arg(field);
}

std::optional<QDate> TypedDateEdit::readDate(const QString &typed)
{
    const std::optional<std::chrono::year_month_day> read =
        TypedInput::readDate(typed.toStdString());
    if (!read)
        return std::nullopt;
    const QDate date(int(read->year()), int(unsigned(read->month())), int(unsigned(read->day())));
    if (date < minimumDate() || date > maximumDate())
        return std::nullopt;
    return date;
}

void TypedDateEdit::setDate(const QDate &date)
{
    if (!date.isValid())
        return;
    const QDate held = std::clamp(date, minimumDate(), maximumDate());
    setText(dateText(held));
    setRefused(false);
    if (held == m_date)
        return;
    m_date = held;
    emit dateChanged(m_date);
}

TDateTime TypedDateEdit::oleDateTime() const
{
    return DayNumber(m_date);
}

void TypedDateEdit::confirm()
{
    if (const std::optional<QDate> typed = readDate(text()))
        setDate(*typed);
    else
        setRefused(true);
}

void TypedDateEdit::setRefused(bool refused)
{
    if (refused == m_refused)
        return;
    m_refused = refused;
    emit refusalChanged(refused);
}

void TypedDateEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        step(event->key() == Qt::Key_Up ? 1 : -1);
        event->accept();
        return;
    }
    FirstLineEdit::keyPressEvent(event);
}

void TypedDateEdit::step(int steps)
{
    // From the date the text holds now, typed or not yet confirmed.
    const QString typed = text();
    const std::optional<QDate> current = readDate(typed);
    if (!current)
        return;
    // Which part the cursor is in: by the separators before it, or in
    // 20210727 by its place.
    const QString before = typed.left(cursorPosition());
    static const QString separators = QStringLiteral("年月-/.");
    int part = int(std::count_if(before.cbegin(), before.cend(),
                                 [](QChar c) { return separators.contains(c); }));
    if (std::all_of(typed.cbegin(), typed.cend(), [](QChar c) { return c.isDigit(); }))
        part = before.size() <= 4 ? 0 : before.size() <= 6 ? 1 : 2;
    int year = current->year(), month = current->month(), day = current->day();
    // Each part wraps within its range (December to January, the 31st to
    // the 1st) and leaves the others as they are; a day the new month lacks
    // is held at its last.
    if (part == 0)
        year = std::clamp(year + steps, minimumDate().year(), maximumDate().year());
    else if (part == 1)
        month = (month - 1 + steps % 12 + 12) % 12 + 1;
    const int days = QDate(year, month, 1).daysInMonth();
    if (part >= 2)
        day = (day - 1 + steps % days + days) % days + 1;
    setDate(QDate(year, month, std::min(day, days)));
    // The part stays selected, so that digits typed next replace it.
    const int yearEnd = int(text().indexOf(u'年')), monthEnd = int(text().indexOf(u'月'));
    if (part == 0)
        setSelection(0, yearEnd);
    else if (part == 1)
        setSelection(yearEnd + 1, monthEnd - yearEnd - 1);
    else
        setSelection(monthEnd + 1, int(text().size()) - monthEnd - 2);
}
