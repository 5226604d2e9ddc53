#pragma once

#include "schedule/RepaymentPlan.h"

#include <QString>
#include <QWidget>

class QComboBox;
class QLineEdit;
class QSpinBox;
class QHBoxLayout;

// One loan's 违约金 under 按期试算, laid out as 按合同入账's but counted in
// periods: 无 / 按提前还款金额的百分比 / 按N个月利息, then the periods it is
// charged within and the least it comes to.
class PeriodPenaltyFields : public QWidget
{
    Q_OBJECT

public:
    // The fields as typed, for a plan file.
    struct Inputs
    {
        int kind = 0; // 0 无, 1 按提前还款金额的百分比, 2 按N个月利息
        QString percent;
        int months = 1;
        int within = 0; // periods; 0 always
        QString minimum;
    };

    explicit PeriodPenaltyFields(QWidget *parent = nullptr);

    // As the engine takes it; a figure that is not one is NaN, which its
    // check refuses naming the field.
    RepaymentPlan::Penalty penalty() const;
    Inputs inputs() const;
    void setInputs(const Inputs &inputs);

    QComboBox *kind;
    QLineEdit *percent;
    QSpinBox *months;
    QSpinBox *within;
    QLineEdit *minimum;

signals:
    void changed();

private:
    void showKind();

    QWidget *m_terms;
};
