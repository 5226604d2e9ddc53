#include "planner/events/HousePriceFields.h"

#include "DisplayText.h"
#include "FirstLineEdit.h"
#include "ScheduleReport.h"
#include "base/HousePrice.h"
#include "contract/ContractPlan.h"
#include "planner/events/EventCells.h"
#include "planner/events/PlannerFigures.h"

#include <QHBoxLayout>
#include <QLabel>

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
    layout->addWidget(new QLabel(QStringLiteral("房价："), this));
    layout->addWidget(price, 2);
    layout->addWidget(new QLabel(QStringLiteral("元  首付比例："), this));
    layout->addWidget(downPayment, 1);
    layout->addWidget(new QLabel(QStringLiteral("%"), this));
    layout->addWidget(result, 2);
}

void HousePriceFields::workOut(bool fill)
{
    const std::string separator = LocaleDecimalSeparator();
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
    const std::optional<Contract::Cents> loan =
        share ? HousePrice::loanAmount(*house, *share) : std::nullopt;
    if (!loan) {
        result->setText(QStringLiteral("请正确输入首付比例（0～100%）！"));
        return;
    }
    const QString principal = CentsString(*loan);
    result->setText(QStringLiteral("贷款额：%1元").arg(principal));
    if (fill)
        emit loanWorkedOut(principal);
}
