/*
 * Builds the form for the two loans and the terms they share, and turns what the clerk typed into
 * the plan's loan terms. The constructor builds each loan's box, then the shared fields, and wires
 * them to changed(). read() goes through readLoan and readPenalty and stops at the first wrong
 * field with a message; loanInputs and setLoanInputs carry the fields unchecked to and from a plan
 * file's inputs. Choices are known by index alone, so showRateMode, the reading methods and those
 * inputs rely on the order of each box's items. m_tenorChosen records whether a loan's tenor still
 * follows the term.
 */
#include "planner/contract/ContractLoanForm.h"

#include "DisplayText.h"
#include "FirstLineEdit.h"
#include "ScheduleReport.h"
#include "TermSpinBox.h"
#include "TypedDateEdit.h"
#include "base/LoanRules.h"
#include "planner/contract/LprTermsRow.h"
#include "planner/events/ContractQt.h"
#include "planner/events/EventCells.h"
#include "planner/events/HousePriceFields.h"
#include "planner/events/PlannerFigures.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int RowSpacing = 3;

QLineEdit *AmountBox(QWidget *parent)
{
    auto *edit = new FirstLineEdit(parent);
    edit->setMaxLength(EventCells::AmountMaxLength);
    return edit;
}

QLayout *WithUnit(QWidget *field, const QString &unit, QWidget *parent)
{
    // The layout has no parent yet; adding it to a form row gives it one. For the rate it also
    // serves as the key by which showRateMode hides the row.
    auto *row = new QHBoxLayout;
    row->addWidget(field, 1);
    row->addWidget(new QLabel(unit, parent));
    return row;
}

std::string Typed(const QLineEdit *edit)
{
    // Serves to tell a blank field from a filled one; the figures themselves are read through
    // PlainFigure.
    return StrippedText(edit->text()).toStdString();
}

} // namespace

ContractLoanForm::ContractLoanForm(QWidget *parent) : QWidget(parent)
{
    // The two loans side by side (one above the other in a narrow window)
    // and the shared terms in two columns below, so that the whole form
    // stands above the events without scrolling.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_loans = new QHBoxLayout;
    for (int loan = 0; loan < 2; ++loan) {
        m_loanBoxes[loan] = buildLoan(loan);
        m_loans->addWidget(m_loanBoxes[loan], 1);
    }
    layout->addLayout(m_loans);

    layout->addLayout(buildShared());
    // A narrow window shows the longest choices cut in their closed boxes
    // rather than the form wider than the window; the roundings', the
    // repricings' and the tenors' stand whole, for a cut one reads as another.
    for (QComboBox *choice : findChildren<QComboBox *>()) {
        // Both loans are built by now, so that the boxes to leave whole can be named. The others
        // ask for six characters and an icon at least, and their width no longer follows the
        // longest item.
        const LoanFields &a = loanFields[0], &b = loanFields[1];
        if (choice == periodUnit || choice == instalmentRounding || choice == interestRounding ||
            choice == a.repricing || choice == b.repricing || choice == a.tenor ||
            choice == b.tenor)
            continue;
        choice->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        choice->setMinimumContentsLength(6);
    }
    for (QComboBox *choice : {instalmentRounding, interestRounding})
        connect(choice, &QComboBox::currentIndexChanged, this, &ContractLoanForm::changed);

    // A new term drops the clerk's own tenor for both loans. This is connected ahead of changed(),
    // and Qt calls slots in the order of connection, so the tenors already fit the term when
    // changed() goes out for it.
    connect(periodCount, &QSpinBox::valueChanged, this, [this] {
        m_tenorChosen[0] = m_tenorChosen[1] = false;
        presetTenors();
    });
    connect(periodCount, &QSpinBox::valueChanged, this, &ContractLoanForm::changed);
    // The term got its first value before the connection above existed, so the tenors are set once
    // by hand.
    presetTenors();
    connect(method, &QComboBox::currentIndexChanged, this, &ContractLoanForm::changed);
}

// The term and the method, and the bank's roundings, in two columns.
QLayout *ContractLoanForm::buildShared()
{
    auto *shared = new QHBoxLayout;
    auto *term = new QFormLayout;
    auto *rounding = new QFormLayout;
    term->setVerticalSpacing(RowSpacing);
    rounding->setVerticalSpacing(RowSpacing);
    periodCount = new TermSpinBox(this);
    periodCount->setRange(LoanRules::MinPeriods, LoanRules::MaxPeriods);
    periodUnit = periodCount->makeUnitChoice(this);
    auto *termRow = new QHBoxLayout;
    termRow->addWidget(periodCount, 1);
    termRow->addWidget(periodUnit);
    term->addRow(QStringLiteral("贷款期数："), termRow);
    term->addRow(QString(), periodCount->makeNote(this));
    method = new QComboBox(this);
    // Index 0 has to be the equal instalment: readLoan takes any other index as equal principal.
    for (const char *name : LoanRules::PlannerMethodNames)
        method->addItem(QString::fromUtf8(name));
    term->addRow(QStringLiteral("还款方式："), method);
    instalmentRounding = new QComboBox(this);
    // Index 1 is HalfUp in both rounding boxes, as rounding() and setRounding() take it.
    instalmentRounding->addItems({QStringLiteral("进位到分"), QStringLiteral("四舍五入到分")});
    rounding->addRow(QStringLiteral("月供取整："), instalmentRounding);
    interestRounding = new QComboBox(this);
    interestRounding->addItems(
        {QStringLiteral("舍去，不足一分结转下期"), QStringLiteral("四舍五入到分，不结转")});
    rounding->addRow(QStringLiteral("利息取整："), interestRounding);
    shared->addLayout(term, 1);
    shared->addLayout(rounding, 1);
    return shared;
}

// Creates one loan's fields in the order of their rows and keeps the pointers in loanFields and
// m_rows. All rate rows are made for either loan; showRateMode then hides those the chosen mode
// does not use.
QWidget *ContractLoanForm::buildLoan(int loan)
{
    auto *box = new QGroupBox(QString::fromStdString(ContractPlan::LoanName(loan)), this);
    auto *form = new QFormLayout(box);
    // Rows a little closer than the style's: eight of them and eight events
    // share a low screen.
    form->setVerticalSpacing(RowSpacing);
    form->setContentsMargins(8, 2, 8, 4);
    LoanFields &f = loanFields[loan];
    Rows &rows = m_rows[loan];
    rows.form = form;
    f.principal = AmountBox(box);
    // Room for the largest principal, whatever stands beside it.
    f.principal->setMinimumWidth(
        f.principal->fontMetrics().horizontalAdvance(QStringLiteral("000000000.00")) + 12);
    // The second loan is optional: read() takes a blank principal here as no second loan.
    if (loan == 1)
        f.principal->setPlaceholderText(QStringLiteral("无"));
    QLayout *principalRow = WithUnit(f.principal, QStringLiteral("元"), box);
    form->addRow(QStringLiteral("本金："), principalRow);
    if (loan == 0) {
        const HousePriceFields::Placed placed =
            HousePriceFields::placeUnder(form, principalRow, f.principal);
        housePriceButton = placed.button;
        housePrice = placed.fields;
    }
    f.rateMode = new QComboBox(box);
    // The index is the mode: 0 fixed, 1 LPR with a spread, 2 fund. The fund rate is added last and
    // only to the second loan, so the numbers of the other two agree between the loans.
    f.rateMode->addItems({QStringLiteral("固定利率"), QStringLiteral("LPR＋加点")});
    if (loan == 1)
        f.rateMode->addItem(QStringLiteral("公积金利率"));
    form->addRow(QStringLiteral("利率方式："), f.rateMode);
    f.rate = AmountBox(box);
    rows.rate = WithUnit(f.rate, QStringLiteral("%"), box);
    form->addRow(QStringLiteral("年利率："), rows.rate);
    f.home = new QComboBox(box);
    f.home->addItems({QStringLiteral("首套"), QStringLiteral("二套")});
    form->addRow(QStringLiteral("公积金利率："), f.home);
    // The tenor and the spread share one widget, kept as the row to hide; the form reads and fills
    // them through loanFields like its own boxes.
    auto *floating = new LprTermsRow(box);
    f.tenor = floating->tenor;
    f.spread = floating->spread;
    rows.floating = floating;
    form->addRow(QStringLiteral("LPR期限："), floating);
    f.repricing = new QComboBox(box);
    f.repricing->addItems(
        {QStringLiteral("每年1月1日"), QStringLiteral("每满一年（放款日对年对日）")});
    form->addRow(QStringLiteral("重定价方式："), f.repricing);
    f.disbursed = new TypedDateEdit(box);
    form->addRow(QStringLiteral("放款日："), f.disbursed);
    f.firstDue = new TypedDateEdit(box);
    form->addRow(QStringLiteral("首次还款日："), f.firstDue);
    // The penalty fields must exist before they are connected. No signal has told of the first
    // choices, so the rows are shown or hidden by a direct call at the end.
    buildPenalty(loan, form, box);
    connectLoan(loan);
    showRateMode(loan);
    return box;
}

// Every field of a loan tells its change; the rate's kind and the 违约金's
// show the rows they take.
void ContractLoanForm::connectLoan(int loan)
{
    const LoanFields &f = loanFields[loan];
    for (QLineEdit *edit : {f.principal, f.rate, f.spread, f.penaltyPercent, f.penaltyMinimum})
        connect(edit, &QLineEdit::textChanged, this, &ContractLoanForm::changed);
    for (QComboBox *choice : {f.rateMode, f.home, f.tenor, f.repricing, f.penalty})
        connect(choice, &QComboBox::currentIndexChanged, this, &ContractLoanForm::changed);
    for (QSpinBox *spin : {f.penaltyMonths, f.penaltyWithin})
        connect(spin, &QSpinBox::valueChanged, this, &ContractLoanForm::changed);
    for (TypedDateEdit *date : {f.disbursed, f.firstDue}) {
        connect(date, &TypedDateEdit::dateChanged, this, &ContractLoanForm::changed);
        // readLoan asks isRefused() as well as the date, so a change of either has to be told.
        connect(date, &TypedDateEdit::refusalChanged, this, &ContractLoanForm::changed);
    }
    for (QComboBox *choice : {f.rateMode, f.penalty}) {
        connect(choice, &QComboBox::currentIndexChanged, this,
                [this, loan] { showRateMode(loan); });
    }
    // activated comes only from the clerk's own pick, not from setCurrentIndex, so presetTenors
    // does not mark its own preset as chosen.
    connect(f.tenor, &QComboBox::activated, this, [this, loan] { m_tenorChosen[loan] = true; });
}

// Asks for the width of the stacked arrangement even while the loans stand side by side; otherwise
// the window could not be made narrow enough for arrangeLoans to stack them. Boxes of 400 and 420
// with no margins need 420, not 820, unless a lower row is wider.
QSize ContractLoanForm::minimumSizeHint() const
{
    int width = layout()->contentsMargins().left() + layout()->contentsMargins().right();
    int widest = 0;
    for (const QWidget *box : m_loanBoxes)
        widest = std::max(widest, box->minimumSizeHint().width());
    // Item 0 is the loans' own layout, already counted by its boxes, so the loop starts at the
    // items below.
    for (int item = 1; item < layout()->count(); ++item)
        widest = std::max(widest, layout()->itemAt(item)->minimumSize().width());
    width += widest;
    return {width, QWidget::minimumSizeHint().height()};
}

void ContractLoanForm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Once the layout that resized the form is done: a change made inside
    // it would not reach the layouts above.
    QMetaObject::invokeMethod(this, &ContractLoanForm::arrangeLoans, Qt::QueuedConnection);
}

// The least width for both boxes in one row: 400 and 420 with a spacing of 6 give 826, or more if
// a lower row needs it or there are margins. Worked out afresh each time, since showing other rows
// can change what the boxes need.
int ContractLoanForm::sideBySideWidth() const
{
    int width = m_loanBoxes[0]->minimumSizeHint().width() +
                m_loanBoxes[1]->minimumSizeHint().width() + m_loans->spacing();
    for (int item = 1; item < layout()->count(); ++item)
        width = std::max(width, layout()->itemAt(item)->minimumSize().width());
    return width + layout()->contentsMargins().left() + layout()->contentsMargins().right();
}

void ContractLoanForm::arrangeLoans()
{
    const auto direction =
        width() >= sideBySideWidth() ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    // Ends the round that setDirection and updateGeometry can start: a resize that follows calls
    // this again and finds nothing to change.
    if (m_loans->direction() == direction)
        return;
    m_loans->setDirection(direction);
    updateGeometry();
}

// 无 / 按提前还款金额的百分比 / 按N个月利息 and the figure its kind takes;
// below, within how many months it is charged and its least amount.
void ContractLoanForm::buildPenalty(int loan, QFormLayout *form, QWidget *box)
{
    LoanFields &f = loanFields[loan];
    f.penalty = new QComboBox(box);
    // The index decides in showRateMode and readPenalty: 0 none, 1 a percentage, 2 months of
    // interest.
    f.penalty->addItems({QStringLiteral("无"), QStringLiteral("按提前还款金额的百分比"),
                         QStringLiteral("按N个月利息")});
    f.penaltyPercent = AmountBox(box);
    f.penaltyMonths = new QSpinBox(box);
    f.penaltyMonths->setRange(1, 24);
    f.penaltyMonths->setSuffix(QStringLiteral("个月利息"));
    f.penaltyWithin = new QSpinBox(box);
    f.penaltyWithin->setRange(0, 999);
    f.penaltyMinimum = AmountBox(box);
    f.penaltyMinimum->setPlaceholderText(QStringLiteral("不限"));
    auto *row = new QHBoxLayout;
    row->addWidget(f.penalty);
    row->addWidget(f.penaltyPercent, 1);
    row->addWidget(f.penaltyMonths, 1);
    form->addRow(QStringLiteral("违约金："), row);
    auto *terms = new QHBoxLayout;
    terms->addWidget(new QLabel(QStringLiteral("仅在放款后"), box));
    terms->addWidget(f.penaltyWithin);
    terms->addWidget(new QLabel(QStringLiteral("个月内收取（0为不限），最低"), box));
    terms->addWidget(f.penaltyMinimum, 1);
    terms->addWidget(new QLabel(QStringLiteral("元"), box));
    m_rows[loan].penaltyTerms = terms;
    form->addRow(QString(), terms);
}

void ContractLoanForm::showRateMode(int loan)
{
    const LoanFields &f = loanFields[loan];
    const Rows &rows = m_rows[loan];
    const int mode = f.rateMode->currentIndex();
    // Hiding a row leaves its fields' contents alone, so they are back when the clerk returns to
    // that mode; readLoan reads only the rate fields of the present mode.
    rows.form->setRowVisible(rows.rate, mode == 0);
    rows.form->setRowVisible(f.home, mode == 2);
    rows.form->setRowVisible(rows.floating, mode == 1);
    rows.form->setRowVisible(f.repricing, mode == 1);
    const int penalty = f.penalty->currentIndex();
    // These two are hidden singly, for the row also holds the box that chooses the kind.
    f.penaltyPercent->setVisible(penalty == 1);
    f.penaltyMonths->setVisible(penalty == 2);
    rows.form->setRowVisible(rows.penaltyTerms, penalty != 0);
}

// The tenor follows the term (60 months or fewer: 1年期) until the clerk
// picks one.
void ContractLoanForm::presetTenors()
{
    // Only the number of periods is filled in, as the tenor is to follow the term. Index 0 is one
    // year, as readLoan takes it.
    Contract::Loan term;
    term.periods = periodCount->value();
    const int tenor = Contract::defaultTenor(term) == Contract::LprTenor::OneYear ? 0 : 1;
    for (int loan = 0; loan < 2; ++loan) {
        if (!m_tenorChosen[loan])
            loanFields[loan].tenor->setCurrentIndex(tenor);
    }
}

void ContractLoanForm::startFrom(const QString &principal, const QString &rate, const QDate &start,
                                 int periods, int repayMethod)
{
    // Blocks only the form's own signals, so no changed() goes out for a half-filled form; the
    // fields' signals still reach the form, and showRateMode keeps the rows right.
    const QSignalBlocker quiet(this);
    for (int loan = 0; loan < 2; ++loan) {
        LoanFields &f = loanFields[loan];
        f.principal->setText(loan == 0 ? principal : QString());
        f.rateMode->setCurrentIndex(0);
        f.rate->setText(loan == 0 ? rate : QString());
        f.spread->clear();
        f.repricing->setCurrentIndex(0);
        f.home->setCurrentIndex(0);
        f.disbursed->setDate(start);
        // A month later on the same day; a start on the 31st gives the last day of a shorter
        // month.
        f.firstDue->setDate(start.addMonths(1));
        f.penalty->setCurrentIndex(0);
        f.penaltyPercent->clear();
        f.penaltyMonths->setValue(1);
        f.penaltyWithin->setValue(0);
        f.penaltyMinimum->clear();
        m_tenorChosen[loan] = false;
    }
    periodCount->setValue(periods);
    // Needed although the term's own signal presets too: setValue with the value already there
    // emits nothing.
    presetTenors();
    method->setCurrentIndex(repayMethod);
    setRounding({});
}

// Reads one loan with the shared terms, and gives nothing and a message at the first field that is
// wrong. The message carries the loan's name, since both boxes have fields of the same kind.
std::optional<ContractPlan::LoanTerms> ContractLoanForm::readLoan(int loan,
                                                                  std::string &problem) const
{
    const LoanFields &f = loanFields[loan];
    const std::string name = ContractPlan::LoanName(loan);
    const std::string separator = LocaleDecimalSeparator();
    ContractPlan::LoanTerms terms;
    using TypedInput::Figure;
    const std::optional<Contract::Cents> principal =
        ContractPlan::ReadCents(PlainFigure(f.principal->text(), Figure::Amount), separator);
    if (!principal) {
        problem = LoanRules::WrongMessage(name + "本金（0.01～999999999.99元，至多两位小数）");
        return std::nullopt;
    }
    terms.loan.principal = *principal;
    // A fixed rate leaves terms.mode at its default; the other two set it.
    if (f.rateMode->currentIndex() == 0) {
        const std::optional<Contract::RateUnits> rate =
            ContractPlan::ReadPercent(PlainFigure(f.rate->text(), Figure::Percent), separator);
        if (!rate) {
            problem = LoanRules::WrongMessage(name + "年利率（%，至多四位小数）");
            return std::nullopt;
        }
        terms.loan.rate = *rate;
    } else if (f.rateMode->currentIndex() == 2) {
        terms.mode = ContractPlan::RateMode::Fund;
        terms.fund.secondHome = f.home->currentIndex() == 1;
    } else {
        const std::optional<Contract::RateUnits> spread = ContractPlan::ReadBasisPoints(
            PlainFigure(f.spread->text(), Figure::BasisPoints), separator);
        if (!spread) {
            problem = LoanRules::WrongMessage(name + "加点（-9999～9999BP）");
            return std::nullopt;
        }
        terms.mode = ContractPlan::RateMode::Floating;
        terms.floating.spread = *spread;
        terms.floating.repricing = f.repricing->currentIndex() == 0
                                       ? Contract::Repricing::EveryJanuaryFirst
                                       : Contract::Repricing::EveryAnniversary;
        terms.floating.tenor = f.tenor->currentIndex() == 0 ? Contract::LprTenor::OneYear
                                                            : Contract::LprTenor::FiveYear;
    }
    for (const auto &[date, field] :
         {std::pair{f.disbursed, "放款日"}, {f.firstDue, "首次还款日"}}) {
        if (date->isRefused()) {
            problem =
                TypedDateEdit::wrongMessage(QString::fromStdString(name + field)).toStdString();
            return std::nullopt;
        }
    }
    if (!readPenalty(loan, terms.penalty, problem))
        return std::nullopt;
    // The term, method and roundings are one set of fields, copied into each loan.
    terms.loan.periods = periodCount->value();
    terms.loan.disbursed = ToContractDate(f.disbursed->date());
    terms.loan.firstDue = ToContractDate(f.firstDue->date());
    terms.loan.method = method->currentIndex() == 0 ? Contract::Method::EqualInstalment
                                                    : Contract::Method::EqualPrincipal;
    terms.loan.rounding = rounding();
    return terms;
}

// Gives one or two loans, in which the index is the loan's number. A blank second principal ends
// the list, and that loan's other fields are then not looked at; a principal of 0 is not blank and
// goes to readLoan.
std::optional<std::vector<ContractPlan::LoanTerms>>
ContractLoanForm::read(std::string &problem) const
{
    std::vector<ContractPlan::LoanTerms> loans;
    for (int loan = 0; loan < 2; ++loan) {
        if (Typed(loanFields[loan].principal).empty()) {
            if (loan == 0) {
                problem = LoanRules::BlankMessage("商业贷款本金");
                return std::nullopt;
            }
            break;
        }
        std::optional<ContractPlan::LoanTerms> terms = readLoan(loan, problem);
        if (!terms)
            return std::nullopt;
        loans.push_back(*terms);
    }
    return loans;
}

Contract::Rounding ContractLoanForm::rounding() const
{
    Contract::Rounding rounding;
    if (instalmentRounding->currentIndex() == 1)
        rounding.instalment = Contract::InstalmentRounding::HalfUp;
    if (interestRounding->currentIndex() == 1)
        rounding.interest = Contract::InterestRounding::HalfUp;
    return rounding;
}

void ContractLoanForm::setRounding(const Contract::Rounding &rounding)
{
    instalmentRounding->setCurrentIndex(
        rounding.instalment == Contract::InstalmentRounding::HalfUp ? 1 : 0);
    interestRounding->setCurrentIndex(rounding.interest == Contract::InterestRounding::HalfUp ? 1
                                                                                              : 0);
}

// Fills penalty and returns true, or sets problem and returns false. With no penalty chosen it is
// left as it came, at the default of the new LoanTerms.
bool ContractLoanForm::readPenalty(int loan, Contract::Penalty &penalty, std::string &problem) const
{
    const LoanFields &f = loanFields[loan];
    const std::string name = ContractPlan::LoanName(loan);
    const std::string separator = LocaleDecimalSeparator();
    const int kind = f.penalty->currentIndex();
    if (kind == 0)
        return true;
    if (kind == 1) {
        const std::optional<Contract::RateUnits> percent = ContractPlan::ReadPercent(
            PlainFigure(f.penaltyPercent->text(), TypedInput::Figure::Percent), separator);
        if (!percent) {
            problem = LoanRules::WrongMessage(name + "违约金的百分比（%，至多四位小数）");
            return false;
        }
        penalty.kind = Contract::Penalty::Kind::PercentOfAmount;
        penalty.percent = *percent;
    } else {
        penalty.kind = Contract::Penalty::Kind::MonthsOfInterest;
        penalty.months = f.penaltyMonths->value();
    }
    penalty.onlyWithinMonths = f.penaltyWithin->value();
    // A blank minimum is no error: it keeps the default, and the box shows 不限.
    if (!Typed(f.penaltyMinimum).empty()) {
        const std::optional<Contract::Cents> cents = ContractPlan::ReadCents(
            PlainFigure(f.penaltyMinimum->text(), TypedInput::Figure::Amount), separator);
        if (!cents) {
            problem = LoanRules::WrongMessage(
                name + "违约金的最低金额（0～999999999.99元，至多两位小数）");
            return false;
        }
        penalty.minimum = *cents;
    }
    return true;
}

// Copies texts and indexes as they stand, the hidden rows' too, so that unfinished figures are
// carried along.
PlanFile::ContractLoanInputs ContractLoanForm::loanInputs(int loan) const
{
    const LoanFields &f = loanFields[loan];
    PlanFile::ContractLoanInputs inputs;
    inputs.principal = f.principal->text();
    inputs.rate = f.rate->text();
    inputs.spread = f.spread->text();
    inputs.rateMode = f.rateMode->currentIndex();
    inputs.repricing = f.repricing->currentIndex();
    inputs.disbursed = f.disbursed->date();
    inputs.firstDue = f.firstDue->date();
    inputs.tenor = f.tenor->currentIndex();
    inputs.home = f.home->currentIndex();
    inputs.penalty = f.penalty->currentIndex();
    inputs.penaltyPercent = f.penaltyPercent->text();
    inputs.penaltyMonths = f.penaltyMonths->value();
    inputs.penaltyWithin = f.penaltyWithin->value();
    inputs.penaltyMinimum = f.penaltyMinimum->text();
    return inputs;
}

// The term has to be set before this is called: a changed period count clears m_tenorChosen and
// would put the preset in place of the tenor restored here. Unlike startFrom, this does not hold
// back changed().
void ContractLoanForm::setLoanInputs(int loan, const PlanFile::ContractLoanInputs &inputs)
{
    LoanFields &f = loanFields[loan];
    f.principal->setText(inputs.principal);
    // 商业贷款 has no 公积金利率.
    f.rateMode->setCurrentIndex(std::min(inputs.rateMode, f.rateMode->count() - 1));
    f.rate->setText(inputs.rate);
    f.spread->setText(inputs.spread);
    f.repricing->setCurrentIndex(inputs.repricing);
    f.disbursed->setDate(inputs.disbursed);
    f.firstDue->setDate(inputs.firstDue);
    f.home->setCurrentIndex(inputs.home);
    f.penalty->setCurrentIndex(inputs.penalty);
    f.penaltyPercent->setText(inputs.penaltyPercent);
    f.penaltyMonths->setValue(inputs.penaltyMonths);
    f.penaltyWithin->setValue(inputs.penaltyWithin);
    f.penaltyMinimum->setText(inputs.penaltyMinimum);
    f.tenor->setCurrentIndex(inputs.tenor);
    // The restored tenor counts as the clerk's own, so presetTenors leaves it until the term
    // changes.
    m_tenorChosen[loan] = true;
}
