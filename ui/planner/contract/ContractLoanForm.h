#pragma once

#include "TermSpinBox.h"
#include "contract/ContractPlan.h"
#include "planner/contract/ContractLoanInputs.h"

#include <QWidget>

#include <optional>
#include <string>
#include <vector>

class QBoxLayout;
class QComboBox;
class QFormLayout;
class QLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class HousePriceFields;
class TypedDateEdit;

// The loans of 按合同入账: for 商业贷款 and 公积金贷款 each the principal,
// 固定利率, LPR + 加点 (BP) with its tenor and 重定价方式, or (公积金贷款)
// the 公积金 rate of a first or second home; the 放款日, the 首次还款日 and
// the 违约金 its prepayments are charged; then the term and the method both
// share. A blank 公积金贷款 principal means no second loan.
class ContractLoanForm : public QWidget
{
    Q_OBJECT

public:
    explicit ContractLoanForm(QWidget *parent = nullptr);

    struct LoanFields
    {
        QLineEdit *principal;
        QComboBox *rateMode; // 0 固定利率, 1 LPR + 加点, 2 公积金利率 (公积金贷款 only)
        QLineEdit *rate;     // percent a year, for 固定利率
        QComboBox *home;     // 0 首套, 1 二套, for 公积金利率
        QComboBox *tenor;     // 0 1年期, 1 5年期以上, for LPR + 加点; preset by the term
        QLineEdit *spread;    // BP, for LPR + 加点
        QComboBox *repricing; // 0 每年1月1日, 1 每满一年
        TypedDateEdit *disbursed;
        TypedDateEdit *firstDue;
        QComboBox *penalty; // 违约金: 0 无, 1 按提前还款金额的百分比, 2 按N个月利息
        QLineEdit *penaltyPercent; // percent of the amount
        QSpinBox *penaltyMonths;   // months of interest, 1 .. 24
        QSpinBox *penaltyWithin;   // charged within so many months of the 放款日; 0 always
        QLineEdit *penaltyMinimum; // yuan, blank for none
    };
    LoanFields loanFields[2];
    // 按房价计算… beside 商业贷款's principal, and the fields it shows.
    QPushButton *housePriceButton = nullptr;
    HousePriceFields *housePrice = nullptr;
    TermSpinBox *periodCount; // the periods, typed in 期 or in 年
    QComboBox *periodUnit;    // 期 or 年
    QComboBox *method;        // 0 等额本息, 1 等额本金
    // How the bank rounds: the contract's rules, or half up where a
    // statement shows it (识别规则 sets them).
    QComboBox *instalmentRounding; // 0 进位到分, 1 四舍五入
    QComboBox *interestRounding;   // 0 舍去并结转, 1 四舍五入

    // Fills 商业贷款 from the main window's loan: a fixed rate, lent on the
    // start date, first due a month later; 公积金贷款 left empty.
    void startFrom(const QString &principal, const QString &rate, const QDate &start, int periods,
                   int method);

    // The loans as typed; a figure that is not one gives the message naming
    // the field, and nothing.
    std::optional<std::vector<ContractPlan::LoanTerms>> read(std::string &problem) const;

    Contract::Rounding rounding() const;
    void setRounding(const Contract::Rounding &rounding);

    // As narrow as the two loans one above the other: side by side they
    // stand only where the width has room for both.
    QSize minimumSizeHint() const override;
    // The least width at which the two loans stand side by side.
    int sideBySideWidth() const;
    // One loan's fields as a plan file keeps them, and back; a tenor read
    // back stays until the clerk changes the term.
    PlanFile::ContractLoanInputs loanInputs(int loan) const;
    void setLoanInputs(int loan, const PlanFile::ContractLoanInputs &inputs);

signals:
    void changed();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildLoan(int loan);
    void connectLoan(int loan);
    void arrangeLoans();
    QLayout *buildShared();
    void buildPenalty(int loan, QFormLayout *form, QWidget *box);
    void showRateMode(int loan);
    void presetTenors();
    std::optional<ContractPlan::LoanTerms> readLoan(int loan, std::string &problem) const;
    bool readPenalty(int loan, Contract::Penalty &penalty, std::string &problem) const;

    QBoxLayout *m_loans = nullptr;
    QWidget *m_loanBoxes[2] = {};
    struct Rows
    {
        QFormLayout *form = nullptr;
        QLayout *rate = nullptr, *floating = nullptr, *penaltyTerms = nullptr;
    };
    Rows m_rows[2];
    // A tenor the clerk chose, or a plan brought: kept when the term changes.
    bool m_tenorChosen[2] = {false, false};
};
