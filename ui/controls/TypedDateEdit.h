#pragma once

#include "base/Extended.h"

#include "FirstLineEdit.h"

#include <QDate>

#include <optional>

// A date box that takes the date typed whole, in the forms people write it
// (2021-7-27, 2021/7/27, 2021.7.27, 20210727, 2021年7月27日), when the clerk
// presses Enter or leaves the box; it shows the date as "2021年7月27日".
// Text that is not such a date is kept as typed and the box counts as
// refused until a date is typed: it is never read as another date, and its
// digits never reach another box. Up and Down step the year, month or day
// the cursor is in, each within its own range, as the date pickers do.
class TypedDateEdit : public FirstLineEdit
{
    Q_OBJECT

public:
    explicit TypedDateEdit(QWidget *parent = nullptr);

    // The last date accepted; while refused, still the one before.
    QDate date() const { return m_date; }
    void setDate(const QDate &date);
    // The date as an OLE Automation day number.
    TDateTime oleDateTime() const;
    // The text the clerk last confirmed was not a date.
    bool isRefused() const { return m_refused; }

    // The dates the box takes, as the date pickers' calendar.
    static QDate minimumDate() { return QDate(1601, 1, 1); }
    static QDate maximumDate() { return QDate(9999, 12, 31); }
    // A date typed in any of the forms, within the range; nothing otherwise.
    static std::optional<QDate> readDate(const QString &typed);
    // "2021年7月27日".
    static QString dateText(const QDate &date);
    // The refusal naming the field: "请正确输入起贷日（如2021-7-27或2021年7月27日）！".
    static QString wrongMessage(const QString &field);

    // Reads the text as the clerk left it: a date is taken and shown in the
    // box's own form, anything else refused.
    void confirm();

signals:
    void dateChanged(const QDate &date);
    // The box became refused, or stopped being so.
    void refusalChanged(bool refused);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void step(int steps);
    void setRefused(bool refused);

    QDate m_date;
    bool m_refused = false;
};
