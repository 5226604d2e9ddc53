// The 求解 page's boxes, built and connected.

#include "planner/SolvePage.h"

#include "FirstLineEdit.h"
#include "TypedDateEdit.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <utility>

// Builds the boxes from top to bottom and connects them last. The public widget pointers have no
// initial values, so nothing may read them before the step that creates them.
SolvePage::SolvePage(PlanAccess planner, QWidget *parent)
    : QWidget(parent), m_planner(std::move(planner))
{
    setObjectName(QStringLiteral("SolvePage"));
    auto *layout = new QVBoxLayout(this);

    auto *loanRow = new QHBoxLayout;
    loanRow->addWidget(new QLabel(QStringLiteral("求解的贷款："), this));
    // The order of the items is the loan index used throughout the page: 0 and 1 index the plan's
    // loans and results.
    loan = new QComboBox(this);
    loan->addItems({QString::fromStdString(RepaymentPlan::LoanName(0)),
                    QString::fromStdString(RepaymentPlan::LoanName(1))});
    loanRow->addWidget(loan);
    loanRow->addStretch();
    layout->addLayout(loanRow);

    // Takes the member by reference and sets it, so one builder serves both budget boxes. The
    // row's parent is the page for now; buildQuestion moves it into its group box.
    const auto budgetInputs = [this](QLineEdit *&edit) {
        auto *row = new QWidget(this);
        auto *rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->addWidget(new QLabel(QStringLiteral("每月还款不超过"), row));
        edit = new FirstLineEdit(row);
        edit->setMaxLength(20);
        rowLayout->addWidget(edit);
        rowLayout->addWidget(new QLabel(QStringLiteral("元"), row));
        rowLayout->addStretch();
        return row;
    };
    layout->addWidget(buildQuestion(LargestPrincipal, QStringLiteral("最多可贷多少"),
                                    budgetInputs(principalBudget)));
    layout->addWidget(
        buildQuestion(FewestPeriods, QStringLiteral("最少分多少期"), budgetInputs(periodsBudget)));
    // The stacks are kept so that fillFromPlan can turn both to the page of the current basis.
    m_dateInputs[0] = buildDates(prepaymentDate, prepaymentBy, prepaymentAfter, prepaymentByPeriod,
                                 QStringLiteral("提前还款于"));
    layout->addWidget(
        buildQuestion(Prepayment, QStringLiteral("一次提前还款多少才能如期还清"), m_dateInputs[0]));
    m_dateInputs[1] = buildDates(monthlyFirst, monthlyBy, monthlyAfter, monthlyByPeriod,
                                 QStringLiteral("每月多还，自"));
    layout->addWidget(
        buildQuestion(MonthlyExtra, QStringLiteral("每月多还多少才能如期还清"), m_dateInputs[1]));

    // With the 手续费 typed beside the 计息口径.
    auto *rateBox = new QGroupBox(QStringLiteral("年化利率（含手续费）"), this);
    // Built by hand rather than through buildQuestion, as the rate is information alone and has
    // nothing to put into the plan.
    auto *rateLayout = new QVBoxLayout(rateBox);
    annualRate = new QLabel(rateBox);
    annualRate->setWordWrap(true);
    annualRate->setTextInteractionFlags(Qt::TextSelectableByMouse);
    rateLayout->addWidget(annualRate);
    layout->addWidget(rateBox);
    layout->addStretch();

    // Has to stay last: it connects the boxes created above, and the planner's fee box must exist
    // by now too.
    connectInputs();
}

// Wraps the inputs in a titled box with an answer line below, and files the label and button under
// the question's number, where refresh finds them. All four questions must pass through here,
// since refresh uses every slot without a null check.
QWidget *SolvePage::buildQuestion(Question question, const QString &title, QWidget *inputs)
{
    auto *box = new QGroupBox(title, this);
    auto *boxLayout = new QVBoxLayout(box);
    inputs->setParent(box);
    boxLayout->addWidget(inputs);
    auto *answerRow = new QHBoxLayout;
    answers[question] = new QLabel(box);
    answers[question]->setWordWrap(true);
    answers[question]->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The stretch gives the answer the spare width, so long texts wrap late and the button keeps
    // its own size.
    answerRow->addWidget(answers[question], 1);
    applyButtons[question] = new QPushButton(QStringLiteral("代入方案"), box);
    answerRow->addWidget(applyButtons[question]);
    boxLayout->addLayout(answerRow);
    // The question is captured by value, one per button. The result of apply can be dropped, as
    // refresh disables the button when there is no answer.
    connect(applyButtons[question], &QPushButton::clicked, this,
            [this, question] { apply(question); });
    return box;
}

// Creates both versions of one question's inputs and hands the four boxes back through the
// reference parameters. Both sets exist for the page's whole life; changing the basis merely turns
// the stack.
QStackedWidget *SolvePage::buildDates(TypedDateEdit *&from, TypedDateEdit *&by, QSpinBox *&after,
                                      QSpinBox *&byPeriod, const QString &fromText)
{
    // Page 0 in periods (按期试算), page 1 in days (按合同入账).
    auto *pages = new QStackedWidget(this);
    // A page's index is its place in the order of these calls, so the two calls below must not be
    // swapped: fillFromPlan counts on periods at 0 and days at 1.
    const auto page = [pages](auto build) {
        auto *row = new QWidget(pages);
        auto *rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        build(row, rowLayout);
        rowLayout->addStretch();
        pages->addWidget(row);
    };
    page([&](QWidget *row, QHBoxLayout *rowLayout) {
        const auto spin = [row](QSpinBox *&box) {
            box = new QSpinBox(row);
            // Starts at 1 because period numbers do. The two boxes are not tied to each other, so
            // the second can be set at or before the first; the solver receives them as typed.
            box->setRange(1, 999);
            return box;
        };
        rowLayout->addWidget(new QLabel(fromText + QStringLiteral("第"), row));
        rowLayout->addWidget(spin(after));
        rowLayout->addWidget(new QLabel(QStringLiteral("期后，第"), row));
        rowLayout->addWidget(spin(byPeriod));
        rowLayout->addWidget(new QLabel(QStringLiteral("期前还清"), row));
    });
    page([&](QWidget *row, QHBoxLayout *rowLayout) {
        rowLayout->addWidget(new QLabel(fromText, row));
        from = new TypedDateEdit(row);
        rowLayout->addWidget(from);
        rowLayout->addWidget(new QLabel(QStringLiteral("，最迟于"), row));
        by = new TypedDateEdit(row);
        rowLayout->addWidget(by);
        rowLayout->addWidget(new QLabel(QStringLiteral("还清"), row));
    });
    return pages;
}

void SolvePage::connectInputs()
{
    const auto changed = [this] {
        // fillFromPlan sets several boxes in a row; without this test each would solve all the
        // questions again on a mix of old and new inputs.
        if (!m_filling)
            refresh();
    };
    for (QLineEdit *edit : {principalBudget, periodsBudget, m_planner.fee})
        connect(edit, &QLineEdit::textChanged, this, changed);
    for (TypedDateEdit *date : {prepaymentDate, prepaymentBy, monthlyFirst, monthlyBy}) {
        connect(date, &TypedDateEdit::dateChanged, this, changed);
        // A refused entry leaves the box's date as it was, so dateChanged alone would not tell the
        // page to replace its answer with the refusal.
        connect(date, &TypedDateEdit::refusalChanged, this, changed);
    }
    for (QSpinBox *spin : {prepaymentAfter, prepaymentByPeriod, monthlyAfter, monthlyByPeriod})
        connect(spin, &QSpinBox::valueChanged, this, changed);
    connect(loan, &QComboBox::currentIndexChanged, this, [this] {
        // fillFromPlan may itself set the loan back to 0, which would otherwise start a second
        // filling inside the first.
        if (m_filling)
            return;
        // Another loan has other instalments and due dates, so the inputs are replaced, typed ones
        // included, before one refresh.
        fillFromPlan();
        refresh();
    });
}
