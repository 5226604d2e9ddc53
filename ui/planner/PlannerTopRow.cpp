/*
 * Builds the row of fields across the planner's top and reads the 手续费 as an amount. The widgets
 * are public: PlannerWindow connects them, fills them from a plan file and reads them back, while
 * this class keeps no state beyond them.
 */
#include "planner/PlannerTopRow.h"

#include "DisplayText.h"
#include "FirstLineEdit.h"
#include "ScheduleReport.h"
#include "contract/ContractPlan.h"
#include "planner/events/EventCells.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

PlannerTopRow::PlannerTopRow(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("计息口径："), this));
    basis = new QComboBox(this);
    // The order is fixed: PlannerWindow takes index 1 for the contract planner and saves the index
    // in the plan file.
    basis->addItems({QStringLiteral("按期试算"), QStringLiteral("按合同入账")});
    basis->setToolTip(
        QStringLiteral("按期试算：每月按月计息，不取整；"
                       "按合同入账：按银行入账规则，30/360计息，每期到分，LPR重定价"));
    layout->addWidget(basis);
    layout->addSpacing(24);
    layout->addWidget(new QLabel(QStringLiteral("手续费："), this));
    fee = new FirstLineEdit(this);
    fee->setMaxLength(EventCells::AmountMaxLength);
    fee->setText(QStringLiteral("0"));
    fee->setToolTip(QStringLiteral("放款时一次收取的费用，计入年化利率"));
    // The sample text sets only the width on screen, in the field's own font; the limit on typing
    // is the maximum length above.
    fee->setFixedWidth(fee->fontMetrics().horizontalAdvance(QStringLiteral("0000000.00")) + 16);
    layout->addWidget(fee);
    layout->addWidget(new QLabel(QStringLiteral("元"), this));
    layout->addSpacing(24);
    layout->addWidget(new QLabel(QStringLiteral("客户姓名："), this));
    customerName = new FirstLineEdit(this);
    customerName->setMaxLength(64);
    customerName->setPlaceholderText(QStringLiteral("可不填，只印在打印和导出的方案上"));
    // Its hint whole: the clerk must see that the name is not required.
    customerName->setMinimumWidth(
        customerName->fontMetrics().horizontalAdvance(customerName->placeholderText()) + 16);
    layout->addWidget(customerName, 1);
}

// Reads the field afresh at each call, with the locale's decimal separator. An empty optional is
// not a fee of 0: on the first PlannerWindow refuses the plan and shows no figures, with the
// second it calculates. Callers that use value_or(0) must therefore have checked, or show nothing.
std::optional<Contract::Cents> PlannerTopRow::feeCents() const
{
    return ContractPlan::ReadCents(StrippedText(fee->text()).toStdString(),
                                   LocaleDecimalSeparator());
}
