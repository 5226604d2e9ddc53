#include "LprPage.h"

#include "ContractPlan.h"
#include "ContractQt.h"
#include "DateTimePicker.h"
#include "DisplayText.h"
#include "EventCells.h"
#include "FirstLineEdit.h"
#include "Fonts.h"
#include "LprStore.h"
#include "ScheduleReport.h"
#include "StringGrid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace {

bool Shipped(const Contract::LprQuote &quote)
{
    const std::vector<Contract::LprQuote> &shipped = Contract::shippedLpr();
    return std::any_of(shipped.begin(), shipped.end(), [&quote](const Contract::LprQuote &q) {
        return q.published == quote.published;
    });
}

} // namespace

LprPage::LprPage(QWidget *parent) : QWidget(parent)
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
    adding->addWidget(date);
    adding->addWidget(new QLabel(QStringLiteral("5年期以上LPR："), this));
    rate = new FirstLineEdit(this);
    rate->setMaxLength(EventCells::AmountMaxLength);
    rate->setPlaceholderText(QStringLiteral("如 3.50"));
    adding->addWidget(rate);
    adding->addWidget(new QLabel(QStringLiteral("%"), this));
    addButton = new QPushButton(QStringLiteral("添加报价"), this);
    adding->addWidget(addButton);
    adding->addStretch();
    layout->addLayout(adding);
    status = new QLabel(this);
    status->setWordWrap(true);
    layout->addWidget(status);

    m_added = LprStore::loadQuotes(m_loadProblem);
    status->setText(m_loadProblem);
    showQuotes();
    connect(addButton, &QPushButton::clicked, this, [this] { addTyped(); });
}

void LprPage::showQuotes()
{
    m_quotes = Contract::shippedLpr();
    for (const Contract::LprQuote &quote : m_added)
        ContractPlan::AddQuote(m_quotes, quote); // a day the program now ships keeps its quote
    QStringList cells = {QStringLiteral("发布日期"), QStringLiteral("5年期以上LPR"),
                         QStringLiteral("来源")};
    for (const Contract::LprQuote &quote : m_quotes) {
        cells << ContractDateText(quote.published)
              << QString::fromStdString(ContractPlan::RateText(quote.fiveYear))
              << (Shipped(quote) ? QStringLiteral("内置") : QStringLiteral("自行添加"));
    }
    grid->setCells(3, int(m_quotes.size()) + 1, cells);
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
    std::vector<Contract::LprQuote> all = m_quotes;
    if (const std::optional<std::string> refused = ContractPlan::AddQuote(all, quote))
        return refuse(QString::fromStdString(*refused));
    std::vector<Contract::LprQuote> added = m_added;
    ContractPlan::AddQuote(added, quote);
    try {
        LprStore::saveQuotes(added);
    } catch (const std::exception &error) {
        return refuse(QStringLiteral("无法保存LPR报价文件“%1”：%2。报价未添加！")
                          .arg(LprStore::filePath(), QString::fromUtf8(error.what())));
    }
    m_added = std::move(added);
    showQuotes();
    rate->clear();
    status->setText(QStringLiteral("已添加 %1 的报价 %2。")
                        .arg(ContractDateText(quote.published),
                             QString::fromStdString(ContractPlan::RateText(quote.fiveYear))));
    emit quotesChanged();
    return std::nullopt;
}
