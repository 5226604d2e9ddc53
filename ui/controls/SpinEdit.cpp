/*
 * Keeps no number of its own: the text in the line edit is the only state, and value() parses and
 * clamps it at each call. Keys are filtered before they reach the base class and other input in
 * validate(), but both let through text that is no integer, such as "+-". Leaving the box settles
 * such text.
 */
#include "SpinEdit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>

#include <algorithm>

SpinEdit::SpinEdit(QWidget *parent) : QAbstractSpinBox(parent)
{
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    setKeyboardTracking(false);
    setValue(0);
}

void SpinEdit::setRange(int minValue, int maxValue)
{
    m_minValue = minValue;
    // A maximum below the minimum is raised to it, since std::clamp needs ordered bounds. The text
    // shown is not touched here.
    m_maxValue = std::max(minValue, maxValue);
}

std::optional<long long> SpinEdit::typedInteger() const
{
    // An optional sign and decimal digits, as an integer conversion reads them.
    const QString text = lineEdit()->text();
    qsizetype pos = 0;
    if (pos < text.size() && (text[pos] == u'+' || text[pos] == u'-'))
        ++pos;
    if (pos == text.size())
        return std::nullopt;
    for (qsizetype i = pos; i < text.size(); ++i) {
        // Stricter than toLongLong(), which would also accept surrounding spaces.
        if (text[i] < u'0' || text[i] > u'9')
            return std::nullopt;
    }
    bool ok = false;
    const long long number = text.toLongLong(&ok);
    // Too many digits for 64 bits count as no integer, so value() gives the minimum, not the
    // maximum.
    if (!ok)
        return std::nullopt;
    return number;
}

int SpinEdit::value() const
{
    const std::optional<long long> number = typedInteger();
    if (!number)
        return m_minValue;
    // Clamped while still 64 bits wide, so the cast cannot lose digits. With bounds 1 and 360,
    // "400" gives 360 and "12.5" gives 1.
    return static_cast<int>(std::clamp<long long>(*number, m_minValue, m_maxValue));
}

void SpinEdit::setValue(int value)
{
    lineEdit()->setText(QString::number(std::clamp(value, m_minValue, m_maxValue)));
}

void SpinEdit::setMaxLength(int length)
{
    lineEdit()->setMaxLength(length);
}

void SpinEdit::stepBy(int steps)
{
    // Steps start from the parsed value: with a minimum of 0, an empty box steps up to 1.
    setValue(value() + steps);
    selectAll();
}

QAbstractSpinBox::StepEnabled SpinEdit::stepEnabled() const
{
    // Both arrows stay enabled at the bounds, where setValue() holds the number.
    return StepUpEnabled | StepDownEnabled;
}

bool SpinEdit::allowedCharacter(QChar c)
{
    return (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' ||
           QLocale::system().decimalPoint().contains(c);
}

QValidator::State SpinEdit::validate(QString &input, int &) const
{
    // Typed keys are filtered as they come; this catches a paste or a drop,
    // which must obey the same rule: one other character refuses it whole.
    for (const QChar c : std::as_const(input)) {
        if (!allowedCharacter(c)) {
            QApplication::beep();
            return QValidator::Invalid;
        }
    }
    return QValidator::Acceptable;
}

void SpinEdit::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        QApplication::beep();
        // Accepting the key keeps it from reaching the parent, where it could press a default
        // button.
        event->accept();
        return;
    default:
        break;
    }

    const QString typed = event->text();
    // Backspace and the like carry unprintable text or none, and shortcuts carry Ctrl or Alt;
    // these go on to the base class.
    const bool entersText = !typed.isEmpty() && typed.front().isPrint() &&
                            !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (entersText) {
        for (const QChar c : typed) {
            if (!allowedCharacter(c)) {
                QApplication::beep();
                event->accept();
                return;
            }
        }
    }
    QAbstractSpinBox::keyPressEvent(event);
}

void SpinEdit::focusOutEvent(QFocusEvent *event)
{
    // What the box shows is then what a calculation reads: an integer held
    // within the bounds, and the minimum for anything else.
    const std::optional<long long> number = typedInteger();
    // Done before the base class announces the end of editing, so listeners read the settled text.
    // "007" within the bounds stays as typed.
    if (!number || *number < m_minValue || *number > m_maxValue)
        setValue(value());
    QAbstractSpinBox::focusOutEvent(event);
}
