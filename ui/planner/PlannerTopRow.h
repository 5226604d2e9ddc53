#pragma once

#include "contract/ContractSchedule.h"

#include <QWidget>

#include <optional>

class QComboBox;
class QLineEdit;

// The fields across the planner's top: the 计息口径 that picks the planner
// shown, and what only the customer's copy takes, the 手续费 (for the
// 年化利率) and the customer's name.
class PlannerTopRow : public QWidget
{
    Q_OBJECT

public:
    explicit PlannerTopRow(QWidget *parent);

    QComboBox *basis;        // 0 按期试算, 1 按合同入账
    QLineEdit *fee;          // 手续费, in 元
    QLineEdit *customerName; // 客户姓名, for the printed and exported plan only

    // The 手续费 as typed, in cents; nothing when it is not an amount.
    std::optional<Contract::Cents> feeCents() const;
};
