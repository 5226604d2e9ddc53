#include "TermSpinBox.h"

#include <QComboBox>
#include <QLineEdit>

#include <algorithm>
#include <cmath>
#include <optional>

TermSpinBox::TermSpinBox(QWidget *parent) : QSpinBox(parent) {}

void TermSpinBox::setYears(bool years)
{
    if (years == m_years)
        return;
    const int periods = value();
    m_years = years;
    setSingleStep(years ? 12 : 1);
    if (years) {
        const int whole = std::max(1, int(std::lround(periods / 12.0)));
        const int most = maximum() / 12;
        setValue(std::min(whole, most) * 12);
    }
    // The same value, now written in the other count.
    lineEdit()->setText(textFromValue(value()));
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
    // A term of whole years shows as years; any other (set from a plan)
    // with its months after them.
    if (value % 12 == 0)
        return QString::number(value / 12);
    return QStringLiteral("%1年%2期").arg(value / 12).arg(value % 12);
}

std::optional<int> TermSpinBox::periodsOf(const QString &text) const
{
    QString typed = text.trimmed();
    bool years = m_years;
    if (typed.endsWith(u'年')) {
        years = true;
        typed.chop(1);
    } else if (typed.endsWith(u'期')) {
        years = false;
        typed.chop(1);
    } else if (const qsizetype at = typed.indexOf(u'年'); at > 0 && typed.endsWith(u'期')) {
        bool yearsRead = false, monthsRead = false;
        const int whole = typed.left(at).toInt(&yearsRead);
        const int months = typed.mid(at + 1).chopped(1).toInt(&monthsRead);
        if (!yearsRead || !monthsRead || whole < 0 || months < 0 || months > 11)
            return std::nullopt;
        return whole * 12 + months;
    }
    bool read = false;
    const int number = typed.toInt(&read);
    if (!read || number < 0 || number > 9999)
        return std::nullopt;
    return years ? number * 12 : number;
}

int TermSpinBox::valueFromText(const QString &text) const
{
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
    return *periods >= minimum() && *periods <= maximum() ? QValidator::Acceptable
                                                          : QValidator::Intermediate;
}
