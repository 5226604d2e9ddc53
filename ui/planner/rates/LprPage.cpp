/*
 * Shows the LPR quotes and the fund rates in two tables, and lets the user add to both and correct
 * or remove added quotes. The quote book holds the data; the page parses the input boxes, asks
 * before a replacement or removal, and passes the result to the book. Each action returns nothing
 * on success, or the refusal text it has also put in the status label. After a success the table
 * is refilled from the book before quotesChanged is emitted, so listeners run when the page is
 * already up to date.
 */
#include "planner/rates/LprPage.h"

#include "DisplayText.h"
#include "FirstLineEdit.h"
#include "Fonts.h"
#include "MessageBoxes.h"
#include "ScheduleReport.h"
#include "StringGrid.h"
#include "TypedDateEdit.h"
#include "contract/ContractPlan.h"
#include "planner/events/ContractQt.h"
#include "planner/events/EventCells.h"
#include "planner/rates/LprQuoteBook.h"

#include <QAction>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Both tables share this look; only the first column, which holds the date, has a width of its
// own.
StringGrid *RateGrid(const QString &name, int columns, int firstWidth, int width, QWidget *parent)
{
    auto *grid = new StringGrid(parent);
    grid->setObjectName(name);
    grid->setFont(SongFont(16));
    grid->setColCount(columns);
    grid->setDefaultRowHeight(24);
    grid->setColWidth(0, firstWidth);
    for (int column = 1; column < columns; ++column)
        grid->setColWidth(column, width);
    return grid;
}

// A rate typed in per cent, at least as wide as its hint and six digits.
QLineEdit *RateBox(const QString &hint, QWidget *parent)
{
    auto *edit = new FirstLineEdit(parent);
    edit->setMaxLength(EventCells::AmountMaxLength);
    edit->setPlaceholderText(hint);
    const QFontMetrics metrics(edit->font());
    // The hint or the sample figure sets the width, whichever is wider, plus 16 pixels. With an
    // empty hint, as for the fund rates, the sample decides: if it measures 60, the box may be 76
    // to 100 pixels wide.
    edit->setMinimumWidth(std::max(metrics.horizontalAdvance(hint),
                                   metrics.horizontalAdvance(QStringLiteral("0.0000"))) +
                          16);
    edit->setMaximumWidth(edit->minimumWidth() + 24);
    return edit;
}

// A caption, the box and its per cent sign at (row, first column) of `lines`.
void AddRate(QGridLayout *lines, int row, int column, const QString &caption, QLineEdit *edit,
             QWidget *parent)
{
    // Takes three neighbouring grid columns. Both callers start at column 0, which leaves column 3
    // free to stretch and keeps the boxes beside their captions.
    lines->addWidget(new QLabel(caption, parent), row, column);
    lines->addWidget(edit, row, column + 1);
    lines->addWidget(new QLabel(QStringLiteral("%"), parent), row, column + 2);
}

} // namespace

LprPage::LprPage(LprQuoteBook &book, QWidget *parent) : QWidget(parent), m_book(book)
{
    auto *layout = new QVBoxLayout(this);
    grid = RateGrid(QStringLiteral("LprGrid"), 4, 150, 120, this);
    layout->addWidget(grid, 1);
    layout->addLayout(buildQuoteAdding());
    layout->addWidget(new QLabel(QStringLiteral("公积金贷款利率"), this));
    fundGrid = RateGrid(QStringLiteral("FundRateGrid"), 6, 150, 110, this);
    layout->addWidget(fundGrid, 1);
    layout->addLayout(buildFundAdding());
    status = new QLabel(this);
    status->setWordWrap(true);
    layout->addWidget(status);

    // The widget context limits the Delete key to the focused table, so pressing it in a rate box
    // still edits the text there.
    auto *removeAction = new QAction(QStringLiteral("删除所选报价"), grid);
    removeAction->setShortcut(QKeySequence::Delete);
    removeAction->setShortcutContext(Qt::WidgetShortcut);
    grid->addAction(removeAction);
    grid->addContextAction(removeAction);

    QStringList problems;
    // The two files load independently and can both fail, so each problem gets its own line in the
    // one label.
    for (const QString &problem : {m_book.loadProblem(), m_book.fundLoadProblem()}) {
        if (!problem.isEmpty())
            problems << problem;
    }
    status->setText(problems.join(u'\n'));
    showQuotes();
    showFundRates();
    // The lambdas drop the returned refusal, because the called method has already shown it in the
    // status label.
    connect(addButton, &QPushButton::clicked, this, [this] { addTyped(); });
    connect(removeButton, &QPushButton::clicked, this, [this] { removeSelected(); });
    connect(removeAction, &QAction::triggered, this, [this] { removeSelected(); });
    // Connected after the first fill, so filling the table at start cannot put a quote into the
    // input boxes.
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &LprPage::showSelected);
    connect(addFundButton, &QPushButton::clicked, this, [this] { addTypedFundRate(); });
}

// A field a line, the buttons below them: they fit beside the inputs where
// the results are narrow.
QLayout *LprPage::buildQuoteAdding()
{
    auto *lines = new QGridLayout;
    lines->addWidget(new QLabel(QStringLiteral("发布日期："), this), 0, 0);
    // A quote is typed on the day it is published: the box starts at today.
    date = new TypedDateEdit(this);
    lines->addWidget(date, 0, 1, 1, 2);
    rate = RateBox(QStringLiteral("如 3.50"), this);
    AddRate(lines, 1, 0, QStringLiteral("5年期以上LPR："), rate, this);
    oneYearRate = RateBox(QStringLiteral("空：沿用"), this);
    AddRate(lines, 2, 0, QStringLiteral("1年期LPR："), oneYearRate, this);
    addButton = new QPushButton(QStringLiteral("添加报价"), this);
    removeButton = new QPushButton(QStringLiteral("删除"), this);
    removeButton->setToolTip(QStringLiteral("删除所选的自行添加的报价（Delete键）"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(addButton);
    buttons->addWidget(removeButton);
    buttons->addStretch();
    lines->addLayout(buttons, 3, 1, 1, 3);
    lines->setColumnStretch(3, 1);
    return lines;
}

// Likewise: the captions are long.
QLayout *LprPage::buildFundAdding()
{
    auto *lines = new QGridLayout;
    lines->addWidget(new QLabel(QStringLiteral("执行日期："), this), 0, 0);
    fundDate = new TypedDateEdit(this);
    lines->addWidget(fundDate, 0, 1, 1, 2);
    const QString captions[] = {
        QStringLiteral("首套五年以下（含）："), QStringLiteral("首套五年以上："),
        QStringLiteral("二套五年以下（含）："), QStringLiteral("二套五年以上：")};
    // Row 0 holds the date, so the rates take rows 1 to 4 and the button row 5. The order of the
    // captions must match the order in which addTypedFundRate() reads fundRates, or figures would
    // land in the wrong field.
    for (int c = 0; c < 4; ++c) {
        fundRates[c] = RateBox(QString(), this);
        AddRate(lines, 1 + c, 0, captions[c], fundRates[c], this);
    }
    addFundButton = new QPushButton(QStringLiteral("添加利率"), this);
    lines->addWidget(addFundButton, 5, 1, 1, 2, Qt::AlignLeft);
    lines->setColumnStretch(3, 1);
    return lines;
}

// Builds the cells as one flat list, row after row with the captions first. Three rates give 4
// rows of 6, so 24 cells; a column added here needs a caption, a value in the loop and a new count
// in setCells().
void LprPage::showFundRates()
{
    const std::vector<Contract::FundRate> &rows = m_book.fundRates();
    QStringList cells = {QStringLiteral("执行日期"),     QStringLiteral("首套五年以下（含）"),
                         QStringLiteral("首套五年以上"), QStringLiteral("二套五年以下（含）"),
                         QStringLiteral("二套五年以上"), QStringLiteral("来源")};
    const auto rate = [](Contract::RateUnits units) {
        return QString::fromStdString(ContractPlan::RateText(units));
    };
    for (const Contract::FundRate &row : rows) {
        cells << ContractDateString(row.effective) << rate(row.firstUpTo5) << rate(row.firstOver5)
              << rate(row.secondUpTo5) << rate(row.secondOver5)
              << (LprQuoteBook::isShipped(row) ? QStringLiteral("内置")
                                               : QStringLiteral("自行添加"));
    }
    fundGrid->setCells(6, int(rows.size()) + 1, cells);
}

// Checks the date, then the four rates, then lets the book decide. A refusal at any point leaves
// the boxes as typed, so the user can correct one figure and try again.
std::optional<QString> LprPage::addTypedFundRate()
{
    const auto refuse = [this](const QString &why) {
        status->setText(why);
        return std::optional<QString>(why);
    };
    // Has to come before isRefused(), so that the answer is about the text now in the box.
    fundDate->confirm();
    if (fundDate->isRefused())
        return refuse(TypedDateEdit::wrongMessage(QStringLiteral("执行日期")));
    Contract::FundRate row;
    row.effective = ToContractDate(fundDate->date());
    // This array, the names below and fundRates run in parallel: index 2, for example, is the
    // second-home rate up to five years in all three.
    Contract::RateUnits *fields[] = {&row.firstUpTo5, &row.firstOver5, &row.secondUpTo5,
                                     &row.secondOver5};
    const QString names[] = {QStringLiteral("首套五年以下（含）"), QStringLiteral("首套五年以上"),
                             QStringLiteral("二套五年以下（含）"), QStringLiteral("二套五年以上")};
    // Stops at the first box that cannot be read and names it. The book is not touched until all
    // four have been read, so no partly filled row reaches it.
    for (int c = 0; c < 4; ++c) {
        const std::optional<Contract::RateUnits> rate = ContractPlan::ReadPercent(
            StrippedText(fundRates[c]->text()).toStdString(), LocaleDecimalSeparator());
        if (!rate)
            return refuse(
                QStringLiteral("请正确输入%1的公积金利率（%，至多四位小数）！").arg(names[c]));
        *fields[c] = *rate;
    }
    if (const std::optional<QString> refused = m_book.addFundRate(row))
        return refuse(*refused);
    showFundRates();
    // Only the rates are emptied; the date stays for a further entry.
    for (QLineEdit *edit : fundRates)
        edit->clear();
    QString text =
        QStringLiteral("已添加 %1 起执行的公积金利率。").arg(ContractDateString(row.effective));
    if (!m_book.movedAside().isEmpty())
        text += QStringLiteral("原来无法读取的公积金利率文件已原样改名为“%1”保留。")
                    .arg(QDir::toNativeSeparators(m_book.movedAside()));
    status->setText(text);
    emit quotesChanged();
    return std::nullopt;
}

// Lists the quotes in the book's own order. showSelected() and removeSelected() use the table's
// row number as an index into quotes(), so sorting or filtering only here would make them act on a
// different quote.
void LprPage::showQuotes()
{
    const std::vector<Contract::LprQuote> &quotes = m_book.quotes();
    QStringList cells = {QStringLiteral("发布日期"), QStringLiteral("5年期以上LPR"),
                         QStringLiteral("1年期LPR"), QStringLiteral("来源")};
    for (const Contract::LprQuote &quote : quotes) {
        cells << ContractDateString(quote.published)
              << QString::fromStdString(ContractPlan::RateText(quote.fiveYear))
              << QString::fromStdString(ContractPlan::RateText(quote.oneYear))
              << (LprQuoteBook::isShipped(quote) ? QStringLiteral("内置")
                                                 : QStringLiteral("自行添加"));
    }
    grid->setCells(4, int(quotes.size()) + 1, cells);
}

void LprPage::showSelected()
{
    // A quote of the clerk's, picked in the list, is ready to be corrected.
    const int row = grid->currentIndex().row();
    const std::vector<Contract::LprQuote> &quotes = m_book.quotes();
    // The range is tested before the list is indexed, since the row is -1 when nothing is current.
    // Shipped quotes stop here too and leave the boxes untouched.
    if (row < 0 || row >= int(quotes.size()) || !m_book.added(quotes[std::size_t(row)].published))
        return;
    const Contract::LprQuote &quote = quotes[std::size_t(row)];
    date->setDate(ToQDate(quote.published));
    // The figure goes in without a per cent sign, because the sign is a separate label beside the
    // box.
    rate->setText(QString::fromStdString(ContractPlan::RateFigureText(quote.fiveYear)));
    oneYearRate->setText(QString::fromStdString(ContractPlan::RateFigureText(quote.oneYear)));
}

// Parses the boxes first, then separates three cases by the quote's date: a shipped quote is
// refused, one added earlier is replaced after a question, and a new one is added. Both successful
// paths end in changed().
std::optional<QString> LprPage::addTyped()
{
    const auto refuse = [this](const QString &why) {
        status->setText(why);
        return std::optional<QString>(why);
    };
    date->confirm();
    if (date->isRefused())
        return refuse(TypedDateEdit::wrongMessage(QStringLiteral("发布日期")));
    const std::optional<Contract::RateUnits> fiveYear = ContractPlan::ReadPercent(
        StrippedText(rate->text()).toStdString(), LocaleDecimalSeparator());
    if (!fiveYear)
        return refuse(QStringLiteral("请正确输入LPR（%，至多四位小数）！"));
    // Blank: the 1-year quote did not move that day.
    const QString oneYearText = StrippedText(oneYearRate->text());
    // Zero stands for a blank box, while an empty optional means text that could not be read.
    // Keeping them apart lets a blank pass and a typing error be refused.
    const std::optional<Contract::RateUnits> oneYear =
        oneYearText.isEmpty()
            ? std::optional<Contract::RateUnits>(0)
            : ContractPlan::ReadPercent(oneYearText.toStdString(), LocaleDecimalSeparator());
    if (!oneYear)
        return refuse(QStringLiteral("请正确输入1年期LPR（%，至多四位小数），或留空沿用！"));
    const Contract::LprQuote quote{ToContractDate(date->date()), *fiveYear, *oneYear};
    const QString day = ContractDateString(quote.published);
    const QString typed = QString::fromStdString(ContractPlan::RateText(quote.fiveYear));
    if (LprQuoteBook::isShipped(quote))
        return refuse(
            QStringLiteral("%1 已有内置的LPR报价，内置报价不能修改。请换一个日期！").arg(day));
    if (const std::optional<Contract::LprQuote> earlier = m_book.added(quote.published)) {
        const QString was = QString::fromStdString(ContractPlan::RateText(earlier->fiveYear));
        // Compares the parsed rates, not the text, so 3.5 typed over 3.50 is no change, provided
        // the 1-year rate is equal too. It comes before the question, so nobody is asked to
        // confirm nothing.
        if (earlier->fiveYear == quote.fiveYear && earlier->oneYear == quote.oneYear)
            return refuse(QStringLiteral("%1 的报价已是 %2，没有改动。").arg(day, was));
        // Declining counts as a refusal: the book keeps the earlier quote, and the caller gets the
        // message back as for any other refusal.
        if (!AskInWindow(
                this,
                QStringLiteral("%1 已有自行添加的报价 %2，改为 %3 吗？").arg(day, was, typed)))
            return refuse(QStringLiteral("%1 的报价仍是 %2。要修改，请再次添加并选“是”；"
                                         "要删除，请在列表中选中它后按“删除”！")
                              .arg(day, was));
        if (const std::optional<QString> refused = m_book.replace(quote))
            return refuse(*refused);
        return changed(QStringLiteral("已将 %1 的报价由 %2 改为 %3。").arg(day, was, typed));
    }
    if (const std::optional<QString> refused = m_book.add(quote))
        return refuse(*refused);
    return changed(QStringLiteral("已添加 %1 的报价 %2。").arg(day, typed));
}

// Needs a current row holding a quote the user added, and then the user's consent. Each refusal
// returns before the book is changed.
std::optional<QString> LprPage::removeSelected()
{
    const auto refuse = [this](const QString &why) {
        status->setText(why);
        return std::optional<QString>(why);
    };
    const int row = grid->currentIndex().row();
    const std::vector<Contract::LprQuote> &quotes = m_book.quotes();
    if (row < 0 || row >= int(quotes.size()))
        return refuse(QStringLiteral("请先在列表中选中要删除的自行添加的报价！"));
    // A copy, so the date passed to remove() does not depend on the list staying unchanged while
    // the question is open or the removal runs.
    const Contract::LprQuote quote = quotes[std::size_t(row)];
    const QString day = ContractDateString(quote.published);
    const QString was = QString::fromStdString(ContractPlan::RateText(quote.fiveYear));
    if (!m_book.added(quote.published))
        return refuse(
            QStringLiteral("%1 的报价是内置的，不能删除；只能删除自行添加的报价！").arg(day));
    if (!AskInWindow(this, QStringLiteral("删除 %1 的报价 %2 吗？").arg(day, was)))
        return refuse(QStringLiteral("%1 的报价 %2 未删除。").arg(day, was));
    if (const std::optional<QString> refused = m_book.remove(quote.published))
        return refuse(*refused);
    return changed(QStringLiteral("已删除 %1 的报价 %2。").arg(day, was));
}

// The common end of adding, replacing and removing a quote. It returns nothing, the sign of
// success, so that callers can return its result directly.
std::optional<QString> LprPage::changed(const QString &done)
{
    showQuotes();
    // Cleared after the refill: if that moves the current row, showSelected() may have written a
    // quote's figures into these boxes.
    rate->clear();
    oneYearRate->clear();
    QString text = done;
    // The book gives a path here when an unreadable file was renamed, and the user is told where
    // the old file can be found.
    if (!m_book.movedAside().isEmpty())
        text += QStringLiteral("原来无法读取的报价文件已原样改名为“%1”保留。")
                    .arg(QDir::toNativeSeparators(m_book.movedAside()));
    status->setText(text);
    emit quotesChanged();
    return std::nullopt;
}
