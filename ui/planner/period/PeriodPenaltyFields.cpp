/*
 * Shows and reads one loan's penalty terms. The index of the kind box, 0 to 2, steers the rest:
 * showKind() shows the boxes that kind uses and penalty() reads only those. inputs() and
 * setInputs() carry all five fields, hidden ones too, so nothing typed is lost when the kind
 * changes. An edit in any of the boxes leaves as the one signal changed().
 */
#include "planner/period/PeriodPenaltyFields.h"

#include "DisplayText.h"
#include "FirstLineEdit.h"
#include "ScheduleReport.h"
#include "planner/events/EventCells.h"
#include "planner/events/PlannerFigures.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

QLineEdit *AmountBox(QWidget *parent)
{
    auto *edit = new FirstLineEdit(parent);
    edit->setMaxLength(EventCells::AmountMaxLength);
    return edit;
}

} // namespace

PeriodPenaltyFields::PeriodPenaltyFields(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    kind = new QComboBox(this);
    // The order matters: showKind(), penalty() and Inputs::kind all go by these indexes.
    kind->addItems({QStringLiteral("无"), QStringLiteral("按提前还款金额的百分比"),
                    QStringLiteral("按N个月利息")});
    percent = AmountBox(this);
    months = new QSpinBox(this);
    months->setRange(1, 24);
    months->setSuffix(QStringLiteral("个月利息"));
    auto *row = new QHBoxLayout;
    row->addWidget(kind);
    row->addWidget(percent, 1);
    row->addWidget(months, 1);
    layout->addLayout(row);

    // The terms on two lines of their own: beside the kind the least amount
    // would be cut to nothing in a laptop's width.
    m_terms = new QWidget(this);
    auto *termLines = new QVBoxLayout(m_terms);
    termLines->setContentsMargins(0, 0, 0, 0);
    within = new QSpinBox(m_terms);
    within->setRange(0, 999);
    minimum = AmountBox(m_terms);
    minimum->setPlaceholderText(QStringLiteral("不限"));
    auto *terms = new QHBoxLayout;
    terms->addWidget(new QLabel(QStringLiteral("仅在放款后"), m_terms));
    terms->addWidget(within);
    terms->addWidget(new QLabel(QStringLiteral("期内收取（0为不限）"), m_terms), 1);
    termLines->addLayout(terms);
    auto *least = new QHBoxLayout;
    least->addWidget(new QLabel(QStringLiteral("最低"), m_terms));
    least->addWidget(minimum, 1);
    least->addWidget(new QLabel(QStringLiteral("元"), m_terms));
    termLines->addLayout(least);
    layout->addWidget(m_terms);

    for (QLineEdit *edit : {percent, minimum})
        connect(edit, &QLineEdit::textChanged, this, &PeriodPenaltyFields::changed);
    // The boxes are matched to the new kind before changed() goes out, so a listener finds the two
    // in step.
    connect(kind, &QComboBox::currentIndexChanged, this, [this] {
        showKind();
        emit changed();
    });
    for (QSpinBox *spin : {months, within})
        connect(spin, &QSpinBox::valueChanged, this, &PeriodPenaltyFields::changed);
    // The box took index 0 before anything was connected to it, so the first hiding of the unused
    // boxes is done by hand.
    showKind();
}

void PeriodPenaltyFields::showKind()
{
    const int chosen = kind->currentIndex();
    percent->setVisible(chosen == 1);
    months->setVisible(chosen == 2);
    m_terms->setVisible(chosen != 0);
}

RepaymentPlan::Penalty PeriodPenaltyFields::penalty() const
{
    using Kind = RepaymentPlan::Penalty::Kind;
    using TypedInput::Figure;
    RepaymentPlan::Penalty penalty;
    switch (kind->currentIndex()) {
    case 1:
        penalty.kind = Kind::PercentOfAmount;
        penalty.percent = FigureOrNaN(percent->text(), Figure::Percent);
        break;
    case 2:
        penalty.kind = Kind::MonthsOfInterest;
        penalty.months = months->value();
        break;
    default:
        // Returns the default penalty before the terms are read, so a period limit or least amount
        // left in the hidden boxes has no effect.
        return penalty;
    }
    penalty.onlyWithinPeriods = within->value();
    // Blank: no least amount.
    if (!StrippedText(minimum->text()).isEmpty())
        penalty.minimum = FigureOrNaN(minimum->text(), Figure::Amount);
    return penalty;
}

PeriodPenaltyFields::Inputs PeriodPenaltyFields::inputs() const
{
    // Filled by position, so the order must stay that of the members of Inputs.
    return {kind->currentIndex(), percent->text(), months->value(), within->value(),
            minimum->text()};
}

// Each setter that alters a value emits changed(), so one call can emit it up to five times. The
// spin boxes clamp what they are given: 30 months becomes 24, a limit of 1200 periods becomes 999.
void PeriodPenaltyFields::setInputs(const Inputs &inputs)
{
    kind->setCurrentIndex(inputs.kind);
    percent->setText(inputs.percent);
    months->setValue(inputs.months);
    within->setValue(inputs.within);
    minimum->setText(inputs.minimum);
    // Setting the index the box already has emits nothing, so the boxes are matched here in any
    // case.
    showKind();
}
