#include "LprPage.h"

#include "ContractPlan.h"
#include "ContractQt.h"
#include "DateTimePicker.h"
#include "DisplayText.h"
#include "EventCells.h"
#include "FirstLineEdit.h"
#include "Fonts.h"
#include "LprQuoteBook.h"
#include "MessageBoxes.h"
#include "ScheduleReport.h"
#include "StringGrid.h"

#include <QAction>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

LprPage::LprPage(LprQuoteBook &book, QWidget *parent) : QWidget(parent), m_book(book)
{
    auto *layout = new QVBoxLayout(this);
    grid = new StringGrid(this);
    grid->setObjectName(QStringLiteral("LprGrid"));
    grid->setFont(SongFont(16));
    grid->setColCount(3);
    grid->setDefaultRowHeight(24);
    grid->setColWidth(0, 150);
    grid->setColWidth(1, 120);
    grid->setColWidth(2, 120);
    layout->addWidget(grid, 1);

    auto *adding = new QHBoxLayout;
    adding->addWidget(new QLabel(QStringLiteral("发布日期："), this));
    date = new DateTimePicker(this);
    // A quote is typed on the day it is published.
    date->setDate(QDate::currentDate());
    adding->addWidget(date);
    adding->addWidget(new QLabel(QStringLiteral("5年期以上LPR："), this));
    rate = new FirstLineEdit(this);
    rate->setMaxLength(EventCells::AmountMaxLength);
    rate->setPlaceholderText(QStringLiteral("如 3.50"));
    adding->addWidget(rate);
    adding->addWidget(new QLabel(QStringLiteral("%"), this));
    addButton = new QPushButton(QStringLiteral("添加报价"), this);
    adding->addWidget(addButton);
    removeButton = new QPushButton(QStringLiteral("删除"), this);
    removeButton->setToolTip(QStringLiteral("删除所选的自行添加的报价（Delete键）"));
    adding->addWidget(removeButton);
    adding->addStretch();
    layout->addLayout(adding);
    status = new QLabel(this);
    status->setWordWrap(true);
    layout->addWidget(status);

    auto *removeAction = new QAction(QStringLiteral("删除所选报价"), grid);
    removeAction->setShortcut(QKeySequence::Delete);
    removeAction->setShortcutContext(Qt::WidgetShortcut);
    grid->addAction(removeAction);
    grid->addContextAction(removeAction);

    status->setText(m_book.loadProblem());
    showQuotes();
    connect(addButton, &QPushButton::clicked, this, [this] { addTyped(); });
    connect(removeButton, &QPushButton::clicked, this, [this] { removeSelected(); });
    connect(removeAction, &QAction::triggered, this, [this] { removeSelected(); });
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &LprPage::showSelected);
}

void LprPage::showQuotes()
{
    const std::vector<Contract::LprQuote> &quotes = m_book.quotes();
    QStringList cells = {QStringLiteral("发布日期"), QStringLiteral("5年期以上LPR"),
                         QStringLiteral("来源")};
    for (const Contract::LprQuote &quote : quotes) {
        cells << ContractDateText(quote.published)
              << QString::fromStdString(ContractPlan::RateText(quote.fiveYear))
              << (LprQuoteBook::isShipped(quote) ? QStringLiteral("内置")
                                                 : QStringLiteral("自行添加"));
    }
    grid->setCells(3, int(quotes.size()) + 1, cells);
}

void LprPage::showSelected()
{
    // A quote of the clerk's, picked in the list, is ready to be corrected.
    const int row = grid->currentIndex().row();
    const std::vector<Contract::LprQuote> &quotes = m_book.quotes();
    if (row < 0 || row >= int(quotes.size()) || !m_book.added(quotes[std::size_t(row)].published))
        return;
    const Contract::LprQuote &quote = quotes[std::size_t(row)];
    date->setDate(ToQDate(quote.published));
    QString typed = QString::fromStdString(ContractPlan::RateText(quote.fiveYear));
    typed.chop(1); // the per cent sign beside the box
    rate->setText(typed);
}

std::optional<QString> LprPage::addTyped()
{
    const auto refuse = [this](const QString &why) {
        status->setText(why);
        return std::optional<QString>(why);
    };
    const std::optional<Contract::RateUnits> fiveYear = ContractPlan::ReadPercent(
        StrippedText(rate->text()).toStdString(), LocaleDecimalSeparator());
    if (!fiveYear)
        return refuse(QStringLiteral("请正确输入LPR（%，至多四位小数）！"));
    const Contract::LprQuote quote{ToContractDate(date->date()), *fiveYear};
    const QString day = ContractDateText(quote.published);
    const QString typed = QString::fromStdString(ContractPlan::RateText(quote.fiveYear));
    if (LprQuoteBook::isShipped(quote))
        return refuse(
            QStringLiteral("%1 已有内置的LPR报价，内置报价不能修改。请换一个日期！").arg(day));
    if (const std::optional<Contract::LprQuote> earlier = m_book.added(quote.published)) {
        const QString was = QString::fromStdString(ContractPlan::RateText(earlier->fiveYear));
        if (earlier->fiveYear == quote.fiveYear)
            return refuse(QStringLiteral("%1 的报价已是 %2，没有改动。").arg(day, was));
        if (!AskConfirmation(
                this, QStringLiteral("%1 已有自行添加的报价 %2，改为 %3 吗?").arg(day, was, typed)))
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
    const Contract::LprQuote quote = quotes[std::size_t(row)];
    const QString day = ContractDateText(quote.published);
    const QString was = QString::fromStdString(ContractPlan::RateText(quote.fiveYear));
    if (!m_book.added(quote.published))
        return refuse(
            QStringLiteral("%1 的报价是内置的，不能删除；只能删除自行添加的报价！").arg(day));
    if (!AskConfirmation(this, QStringLiteral("删除 %1 的报价 %2 吗?").arg(day, was)))
        return refuse(QStringLiteral("%1 的报价 %2 未删除。").arg(day, was));
    if (const std::optional<QString> refused = m_book.remove(quote.published))
        return refuse(*refused);
    return changed(QStringLiteral("已删除 %1 的报价 %2。").arg(day, was));
}

std::optional<QString> LprPage::changed(const QString &done)
{
    showQuotes();
    rate->clear();
    QString text = done;
    if (!m_book.movedAside().isEmpty())
        text += QStringLiteral("原来无法读取的报价文件已原样改名为“%1”保留。")
                    .arg(QDir::toNativeSeparators(m_book.movedAside()));
    status->setText(text);
    emit quotesChanged();
    return std::nullopt;
}
