#pragma once

#include <QLabel>
#include <QPointer>
#include <QSpinBox>

#include <optional>

class QComboBox;

// The 贷款期数 box, counted in 期 (months) or in 年: its value is always the
// number of monthly periods, and in years it shows and steps years (30 is
// 360 periods, 100 periods show as 8年4期). A term typed with its unit
// ("30年", "360期", "8年4期") is taken as written in either count.
class TermSpinBox : public QSpinBox
{
    Q_OBJECT

public:
    explicit TermSpinBox(QWidget *parent = nullptr);

    // Switching the count never changes the term; a term that is not whole
    // years says so in the note, with the whole years to type instead.
    void setYears(bool years);
    bool years() const { return m_years; }
    // The 期／年 choice that goes beside the box and switches its count.
    QComboBox *makeUnitChoice(QWidget *parent);
    // The line that goes below the box, shown while the term counted in
    // years is not whole years.
    QLabel *makeNote(QWidget *parent);

protected:
    QString textFromValue(int value) const override;
    int valueFromText(const QString &text) const override;
    QValidator::State validate(QString &text, int &pos) const override;

private:
    // The periods a text stands for, or nothing.
    std::optional<int> periodsOf(const QString &text) const;
    // What the box says of a term counted in years that is not whole
    // years; empty for any other.
    QString unevenYearsNote() const;
    void showNote();

    bool m_years = false;
    QPointer<QLabel> m_note;
};
