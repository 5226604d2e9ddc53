#pragma once

#include "contract/ContractSchedule.h"

#include <QWidget>

#include <optional>

class QFormLayout;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;

// 房价 and 首付比例, for a customer who knows the house rather than the
// loan: shown under 商业贷款本金 by its "按房价计算…" button, they work out
// 贷款额 = 房价 × (1 − 首付比例) to the cent as the clerk types, and hand it
// to the principal on Enter or on leaving a field. Figures are read as the
// planner's other boxes read them. Once the clerk types another principal
// than the one handed over, the line says the loan is no longer that one.
class HousePriceFields : public QWidget
{
    Q_OBJECT

public:
    explicit HousePriceFields(QWidget *parent = nullptr);

    // The box the loan is handed to, and whose later changes the line
    // follows.
    void fill(QLineEdit *principal);

    // "按房价计算…" at the end of `principalRow`, the principal's row of
    // `form`, and the fields on a row below it, shown and hidden by the
    // button, filling `principal`.
    struct Placed
    {
        QPushButton *button;
        HousePriceFields *fields;
    };
    static Placed placeUnder(QFormLayout *form, QLayout *principalRow, QLineEdit *principal);

    QLineEdit *price;       // 房价, yuan
    QLineEdit *downPayment; // 首付比例, percent
    QLabel *result;         // the loan worked out, or what to correct

signals:
    // The loan as the principal box takes it: "2100000.00".
    void loanWorkedOut(const QString &principal);

private:
    // Shows the loan of the figures typed, and gives it to the principal
    // when `fill`.
    void workOut(bool fill);
    // Names the loan handed over as the loan only while the principal
    // still reads as it.
    void followPrincipal();

    QLineEdit *m_principal = nullptr;
    std::optional<Contract::Cents> m_given; // the loan last handed to the principal
};
