#pragma once

#include <QAbstractSpinBox>

#include <optional>

// An integer box with arrow buttons, behaving as the clerks know it:
// - only digits, "+", "-" and the decimal separator can be typed; any other
//   key that would enter text, Enter included, is refused with a beep;
// - the arrow keys and buttons step by 1 within the bounds;
// - a paste or drop holding any other character is refused, with a beep;
// - leaving the box puts an out-of-range integer on the nearest bound, and
//   text that is not an integer, which reads as the minimum, shows it.
class SpinEdit : public QAbstractSpinBox
{
    Q_OBJECT

public:
    explicit SpinEdit(QWidget *parent = nullptr);

    int minValue() const { return m_minValue; }
    int maxValue() const { return m_maxValue; }
    void setRange(int minValue, int maxValue);

    // The text as an integer held within the bounds; the minimum when the
    // text is not an integer.
    int value() const;
    void setValue(int value);

    void setMaxLength(int length);

    void stepBy(int steps) override;

protected:
    StepEnabled stepEnabled() const override;
    QValidator::State validate(QString &input, int &pos) const override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    static bool allowedCharacter(QChar c);
    // The text as an integer, unclamped; nothing when it is not one.
    std::optional<long long> typedInteger() const;

    int m_minValue = 0;
    int m_maxValue = 100;
};
