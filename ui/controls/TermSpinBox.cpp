/*
 * Keeps a loan term as a count of monthly periods and translates it to and from the text in the
 * box. QSpinBox calls validate on typed text and valueFromText to turn it into a value, and both
 * read it through periodsOf. The m_years flag steers reading and writing alike, and the note, once
 * made, follows value and unit changes.
 */
#include "TermSpinBox.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <optional>

TermSpinBox::TermSpinBox(QWidget *parent) : QSpinBox(parent) {}

void TermSpinBox::setYears(bool years)
{
    if (years == m_years)
        return;
    m_years = years;
    // Stepping keeps odd months: from 100 periods one step up gives 112, shown as 9年4期, within the
    // box's range.
    setSingleStep(years ? 12 : 1);
    // The count is only how the term is written: the periods stay as they are.
    lineEdit()->setText(textFromValue(value()));
    // The value has not changed, so no valueChanged signal refreshes the note here.
    showNote();
}

QLabel *TermSpinBox::makeNote(QWidget *parent)
{
    m_note = new QLabel(parent);
    // However long, the note never widens the form: it wraps instead.
    m_note->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_note->setWordWrap(true);
    connect(this, &QSpinBox::valueChanged, m_note, [this] { showNote(); });
    showNote();
    return m_note;
}

void TermSpinBox::showNote()
{
    // No note was made, or the label has been destroyed and the QPointer reads null.
    if (!m_note)
        return;
    const QString note = unevenYearsNote();
    m_note->setText(note);
    m_note->setVisible(!note.isEmpty());
}

QString TermSpinBox::unevenYearsNote() const
{
    const int periods = value();
    if (!m_years || periods % 12 == 0)
        return {};
    QStringList whole;
    // The whole years on either side: 100 periods give 8年 and 9年, and one whose periods fall
    // outside the box's range is left out.
    for (const int years : {periods / 12, periods / 12 + 1}) {
        if (years * 12 >= minimum() && years * 12 <= maximum())
            whole << QStringLiteral("%1年").arg(years);
    }
    QString note = QStringLiteral("贷款期数%1期不是整年，期数未改").arg(periods);
    if (!whole.isEmpty())
        note += QStringLiteral("；要整年，请改为%1").arg(whole.join(u'或'));
    return note + u'！';
}

QComboBox *TermSpinBox::makeUnitChoice(QWidget *parent)
{
    auto *unit = new QComboBox(parent);
    unit->addItems({QStringLiteral("期"), QStringLiteral("年")});
    unit->setToolTip(QStringLiteral("贷款期数按月（期）或按年输入；1年为12期"));
    connect(unit, &QComboBox::currentIndexChanged, this,
            [this](int index) { setYears(index == 1); });
    return unit;
}

QString TermSpinBox::textFromValue(int value) const
{
    if (!m_years)
        return QSpinBox::textFromValue(value);
    // A term of whole years shows as years; any other with its months after
    // them, or its months alone when under a year.
    if (value % 12 == 0)
        return QString::number(value / 12);
    if (value < 12)
        return QStringLiteral("%1期").arg(value);
    return QStringLiteral("%1年%2期").arg(value / 12).arg(value % 12);
}

std::optional<int> TermSpinBox::periodsOf(const QString &text) const
{
    QString typed = text.trimmed();
    bool years = m_years;
    // "8年4期" before the single units, as it ends in one of them.
    if (const qsizetype at = typed.indexOf(u'年'); at > 0 && typed.endsWith(u'期')) {
        bool yearsRead = false, monthsRead = false;
        const int whole = typed.left(at).toInt(&yearsRead);
        const int months = typed.mid(at + 1).chopped(1).toInt(&monthsRead);
        // Months run to 11, so 8年12期 is refused rather than read as 9年; the limit of 9999 years
        // keeps the product within int.
        if (!yearsRead || !monthsRead || whole < 0 || whole > 9999 || months < 0 || months > 11)
            return std::nullopt;
        return whole * 12 + months;
    }
    if (typed.endsWith(u'年')) {
        years = true;
        typed.chop(1);
    } else if (typed.endsWith(u'期')) {
        years = false;
        typed.chop(1);
    }
    bool read = false;
    const int number = typed.toInt(&read);
    if (!read || number < 0 || number > 9999)
        return std::nullopt;
    // A bare 30 is 360 periods when counting in years and 30 otherwise.
    return years ? number * 12 : number;
}

int TermSpinBox::valueFromText(const QString &text) const
{
    // Text that cannot be read leaves the value as it was.
    return periodsOf(text).value_or(value());
}

QValidator::State TermSpinBox::validate(QString &text, int &) const
{
    const QString typed = text.trimmed();
    if (typed.isEmpty())
        return QValidator::Intermediate;
    for (const QChar c : typed) {
        if (!c.isDigit() && c != u'年' && c != u'期')
            return QValidator::Invalid;
    }
    const std::optional<int> periods = periodsOf(typed);
    if (!periods)
        return QValidator::Intermediate;
    // A number out of range may be one still being typed, as 3 on the way to 36, so it is not
    // refused outright.
    return *periods >= minimum() && *periods <= maximum() ? QValidator::Acceptable
                                                          : QValidator::Intermediate;
}
