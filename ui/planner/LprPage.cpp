/*
 * Shows the LPR quotes in a grid and takes new ones from the fields beneath it. The page keeps no
 * quotes itself: LprQuoteBook holds, checks and saves them, and showQuotes rebuilds the grid from
 * the book. A typed quote is read, offered to the book and, once accepted, shown and announced
 * through quotesChanged.
 */
#include "LprPage.h"

#include "ContractPlan.h"
#include "ContractQt.h"
#include "DateTimePicker.h"
#include "DisplayText.h"
#include "EventCells.h"
#include "FirstLineEdit.h"
#include "Fonts.h"
#include "LprQuoteBook.h"
#include "ScheduleReport.h"
#include "StringGrid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// The book is held by reference and must outlive the page.
LprPage::LprPage(LprQuoteBook &book, QWidget *parent) : QWidget(parent), m_book(book)
{
    auto *layout = new QVBoxLayout(this);
    grid = new StringGrid(this);
    grid->setObjectName(QStringLiteral("LprGrid"));
    grid->setFont(SongFont(16));
    grid->setColCount(4);
    grid->setDefaultRowHeight(24);
    grid->setColWidth(0, 150);
    grid->setColWidth(1, 120);
    grid->setColWidth(2, 120);
    grid->setColWidth(3, 120);
    layout->addWidget(grid, 1);

    auto *adding = new QHBoxLayout;
    adding->addWidget(new QLabel(QStringLiteral("发布日期："), this));
    date = new DateTimePicker(this);
    adding->addWidget(date);
    adding->addWidget(new QLabel(QStringLiteral("5年期以上LPR："), this));
    rate = new FirstLineEdit(this);
    rate->setMaxLength(EventCells::AmountMaxLength);
    rate->setPlaceholderText(QStringLiteral("如 3.50"));
    adding->addWidget(rate);
    adding->addWidget(new QLabel(QStringLiteral("%"), this));
    adding->addWidget(new QLabel(QStringLiteral("1年期LPR："), this));
    oneYearRate = new FirstLineEdit(this);
    oneYearRate->setMaxLength(EventCells::AmountMaxLength);
    oneYearRate->setPlaceholderText(QStringLiteral("空：沿用"));
    adding->addWidget(oneYearRate);
    adding->addWidget(new QLabel(QStringLiteral("%"), this));
    addButton = new QPushButton(QStringLiteral("添加报价"), this);
    adding->addWidget(addButton);
    adding->addStretch();
    layout->addLayout(adding);
    status = new QLabel(this);
    status->setWordWrap(true);
    layout->addWidget(status);

    // The book reads its file on the first of these calls, so a file that could not be read is
    // reported as soon as the page is made. The quotes are still shown after that.
    status->setText(m_book.loadProblem());
    showQuotes();
    // The returned reason is dropped here, since addTyped has already put it in the status line.
    connect(addButton, &QPushButton::clicked, this, [this] { addTyped(); });
}

void LprPage::showQuotes()
{
    // Cells are one flat list, row after row, with the headings as the first row. Each quote must
    // add exactly four, in the order of the headings, or the later cells shift. Three quotes make
    // 16 cells in 4 rows.
    const std::vector<Contract::LprQuote> &quotes = m_book.quotes();
    QStringList cells = {QStringLiteral("发布日期"), QStringLiteral("5年期以上LPR"),
                         QStringLiteral("1年期LPR"), QStringLiteral("来源")};
    for (const Contract::LprQuote &quote : quotes) {
        cells << ContractDateText(quote.published)
              << QString::fromStdString(ContractPlan::RateText(quote.fiveYear))
              << QString::fromStdString(ContractPlan::RateText(quote.oneYear))
              << (LprQuoteBook::isShipped(quote) ? QStringLiteral("内置")
                                                 : QStringLiteral("自行添加"));
    }
    grid->setCells(4, int(quotes.size()) + 1, cells);
}

std::optional<QString> LprPage::addTyped()
{
    // Shows the reason and returns it in one step. Nothing has been cleared by then, so the clerk
    // can correct what was typed.
    const auto refuse = [this](const QString &why) {
        status->setText(why);
        return std::optional<QString>(why);
    };
    const std::optional<Contract::RateUnits> fiveYear = ContractPlan::ReadPercent(
        StrippedText(rate->text()).toStdString(), LocaleDecimalSeparator());
    if (!fiveYear)
        return refuse(QStringLiteral("请正确输入LPR（%，至多四位小数）！"));
    // Blank: the 1-year quote did not move that day.
    const QString oneYearText = StrippedText(oneYearRate->text());
    // A blank field is passed on as 0, which the book fills in from the quotes it has. It has to
    // be told apart from text that cannot be read, which is refused below.
    const std::optional<Contract::RateUnits> oneYear =
        oneYearText.isEmpty()
            ? std::optional<Contract::RateUnits>(0)
            : ContractPlan::ReadPercent(oneYearText.toStdString(), LocaleDecimalSeparator());
    if (!oneYear)
        return refuse(QStringLiteral("请正确输入1年期LPR（%，至多四位小数），或留空沿用！"));
    const Contract::LprQuote quote{ToContractDate(date->date()), *fiveYear, *oneYear};
    // The book both checks and saves, so past this point the quote is already in the file. A
    // refusal, a failed save included, leaves the grid as it is.
    if (const std::optional<QString> refused = m_book.add(quote))
        return refuse(*refused);
    showQuotes();
    // Only the two rates are emptied; the date stays as chosen.
    rate->clear();
    oneYearRate->clear();
    // The message is built from the quote, as the fields are empty by now.
    status->setText(QStringLiteral("已添加 %1 的报价 %2。")
                        .arg(ContractDateText(quote.published),
                             QString::fromStdString(ContractPlan::RateText(quote.fiveYear))));
    // Sent last, so that whoever answers it finds the new quote in the book.
    emit quotesChanged();
    return std::nullopt;
}
