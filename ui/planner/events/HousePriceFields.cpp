/*
 * Turns a house price and a down payment share into a loan amount and keeps a principal box in
 * step with it. Both input boxes run the same calculation: each keystroke refreshes only the
 * result line, while finishing a field also remembers the loan and signals it to the connected
 * box. Changes of that box come back through followPrincipal, which compares them with the
 * remembered loan and rewords the line. The remembered loan is the shared state: it is empty from
 * the next keystroke until a loan is handed over again, and meanwhile changes of the principal
 * leave the line alone.
 */
#include "planner/events/HousePriceFields.h"

#include "DisplayText.h"
#include "FirstLineEdit.h"
#include "ScheduleReport.h"
#include "base/HousePrice.h"
#include "contract/ContractPlan.h"
#include "planner/events/EventCells.h"
#include "planner/events/PlannerFigures.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

HousePriceFields::HousePriceFields(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const auto box = [this](const QString &hint) {
        auto *edit = new FirstLineEdit(this);
        edit->setMaxLength(EventCells::AmountMaxLength);
        edit->setPlaceholderText(hint);
        // The loan shows as the clerk types; the principal takes it when the
        // clerk is done with the field, so that a share on its way to "100"
        // never leaves the loan of "10" behind.
        connect(edit, &QLineEdit::textEdited, this, [this] { workOut(false); });
        connect(edit, &QLineEdit::editingFinished, this, [this] { workOut(true); });
        return edit;
    };
    price = box(QStringLiteral("如 300万"));
    downPayment = box(QStringLiteral("如 30"));
    result = new QLabel(this);
    // Whatever it says, the line never widens the form: it wraps instead.
    result->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    result->setWordWrap(true);
    layout->addWidget(new QLabel(QStringLiteral("房价："), this));
    layout->addWidget(price, 2);
    layout->addWidget(new QLabel(QStringLiteral("元  首付比例："), this));
    layout->addWidget(downPayment, 1);
    layout->addWidget(new QLabel(QStringLiteral("%"), this));
    layout->addWidget(result, 2);
}

// Each call adds connections and removes none, so call it once for a set of fields. setText raises
// textChanged, so a loan handed over comes straight back to followPrincipal.
void HousePriceFields::fill(QLineEdit *principal)
{
    m_principal = principal;
    connect(this, &HousePriceFields::loanWorkedOut, principal, &QLineEdit::setText);
    connect(principal, &QLineEdit::textChanged, this, [this] { followPrincipal(); });
}

void HousePriceFields::workOut(bool fill)
{
    const std::string separator = LocaleDecimalSeparator();
    // The old loan is forgotten before anything is read, so no early return below leaves the
    // principal compared with figures that have since changed.
    m_given.reset();
    result->setToolTip({});
    // A pair only half filled in is not an error yet: the line stays empty instead of asking for a
    // correction.
    if (StrippedText(price->text()).isEmpty() || StrippedText(downPayment->text()).isEmpty()) {
        result->clear();
        return;
    }
    const std::optional<Contract::Cents> house =
        ContractPlan::ReadCents(PlainFigure(price->text(), TypedInput::Figure::Amount), separator);
    const std::optional<ContractPlan::RateUnits> share = ContractPlan::ReadPercent(
        PlainFigure(downPayment->text(), TypedInput::Figure::Percent), separator);
    if (!house) {
        result->setText(QStringLiteral("请正确输入房价！"));
        return;
    }
    // A share that cannot be read and one loanAmount refuses both end as an empty loan, so one
    // message serves both. With 300万 and 30 the loan is 3000000 × 0.70, shown as 2100000.00.
    const std::optional<Contract::Cents> loan =
        share ? HousePrice::loanAmount(*house, *share) : std::nullopt;
    if (!loan) {
        result->setText(QStringLiteral("请正确输入首付比例（0～100%）！"));
        return;
    }
    const QString principal = CentsString(*loan);
    result->setText(QStringLiteral("贷款额：%1元").arg(principal));
    if (fill) {
        // Set before the signal, because the principal's textChanged runs followPrincipal inside
        // the emit and that needs the new loan to compare with.
        m_given = loan;
        emit loanWorkedOut(principal);
    }
}

void HousePriceFields::followPrincipal()
{
    if (!m_given || !m_principal)
        return;
    const std::string separator = LocaleDecimalSeparator();
    const QString loan = QString::fromStdString(CentsText(*m_given, separator));
    const std::optional<Contract::Cents> typed = ContractPlan::ReadCents(
        PlainFigure(m_principal->text(), TypedInput::Figure::Amount), separator);
    // Compared as cents, not as text: 210万 still counts as the loan of 2100000.00. A principal
    // that cannot be read is empty and so differs from any loan.
    const bool taken = typed == m_given;
    result->setText(taken ? QStringLiteral("贷款额：%1元").arg(loan)
                          : QStringLiteral("按房价%1元，未采用").arg(loan));
    result->setToolTip(taken ? QString()
                             : QStringLiteral("本金已另填，不是按房价和首付比例算得的贷款额"));
}

HousePriceFields::Placed HousePriceFields::placeUnder(QFormLayout *form, QLayout *principalRow,
                                                      QLineEdit *principal)
{
    QWidget *box = form->parentWidget();
    auto *button = new QPushButton(QStringLiteral("按房价计算…"), box);
    principalRow->addWidget(button);
    auto *fields = new HousePriceFields(box);
    form->addRow(fields);
    form->setRowVisible(fields, false);
    // isVisibleTo asks whether the row would show once its parent does, so the toggle does not
    // depend on the form being on screen. Focus moves to the price only when the row opens.
    connect(button, &QPushButton::clicked, fields, [form, fields, box] {
        form->setRowVisible(fields, !fields->isVisibleTo(box));
        if (fields->isVisibleTo(box))
            fields->price->setFocus();
    });
    fields->fill(principal);
    return {button, fields};
}
