#include "planner/rates/FundRateStore.h"

#include "contract/ContractPlan.h"
#include "planner/events/ContractQt.h"

#include <QJsonArray>
#include <QJsonObject>

#include <utility>

#include <iterator>

namespace FundRateStore {

namespace {

const ClerkDataFile::JsonShape Shape{QStringLiteral("mivo-fund-rates"), 1,
                                     QStringLiteral("不是公积金利率文件"), QStringLiteral("rates"),
                                     QStringLiteral("缺少利率列表")};
// Far more rows than the 公积金 rate will ever have; a larger file is not ours.
constexpr qint64 MaxFileSize = 1 << 20;

// The four columns, as the file names them.
const char *const Columns[] = {"firstUpTo5", "firstOver5", "secondUpTo5", "secondOver5"};

Contract::RateUnits Contract::FundRate::*const Fields[] = {
    &Contract::FundRate::firstUpTo5, &Contract::FundRate::firstOver5,
    &Contract::FundRate::secondUpTo5, &Contract::FundRate::secondOver5};

// The rate as the file holds it: the figure in percent, without the sign.
QString RateString(Contract::RateUnits rate)
{
    return QString::fromStdString(ContractPlan::RateFigureText(rate));
}

// One row of the file, or nothing when it is not exactly as written.
std::optional<Contract::FundRate> ReadRow(const QJsonValue &value)
{
    const QJsonObject entry = value.toObject();
    const QJsonValue dateValue = entry.value(QStringLiteral("date"));
    const QDate date = QDate::fromString(dateValue.toString(), Qt::ISODate);
    if (!value.isObject() || !dateValue.isString() || !date.isValid())
        return std::nullopt;
    Contract::FundRate row;
    row.effective = ToContractDate(date);
    for (std::size_t c = 0; c < std::size(Columns); ++c) {
        const QJsonValue rateValue = entry.value(QLatin1String(Columns[c]));
        const std::optional<Contract::RateUnits> rate =
            ContractPlan::ReadPercent(rateValue.toString().toStdString(), ".");
        if (!rateValue.isString() || !rate)
            return std::nullopt;
        row.*Fields[c] = *rate;
    }
    return row;
}

// The rows `bytes` hold, in date order, or why they are not a rate file of
// ours. A wrong shape is never taken for an empty table.
std::optional<QString> ReadRates(QByteArray bytes, std::vector<Contract::FundRate> &rows)
{
    rows.clear();
    QJsonArray entries;
    if (std::optional<QString> problem =
            ClerkDataFile::readJsonRows(std::move(bytes), Shape, entries))
        return problem;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const std::optional<Contract::FundRate> row = ReadRow(entries[i]);
        std::optional<std::string> refused;
        if (row)
            refused = ContractPlan::AddFundRate(rows, *row);
        if (!row || refused) {
            rows.clear();
            return refused ? QStringLiteral("第%1条利率有误：%2")
                                 .arg(i + 1)
                                 .arg(QString::fromStdString(*refused))
                           : QStringLiteral("第%1条利率有误").arg(i + 1);
        }
    }
    return std::nullopt;
}

ClerkDataFile::Parser Parser(std::vector<Contract::FundRate> &rows)
{
    return [&rows](const QByteArray &bytes) { return ReadRates(bytes, rows); };
}

} // namespace

const ClerkDataFile &file()
{
    static const ClerkDataFile ratesFile(QStringLiteral("fund-rates.json"),
                                         QStringLiteral("公积金利率文件"), MaxFileSize);
    return ratesFile;
}

QString filePath()
{
    return file().path();
}

std::vector<Contract::FundRate> loadRates(QString &problem)
{
    problem.clear();
    std::vector<Contract::FundRate> rows;
    const ClerkDataFile::Reading reading = file().read(Parser(rows));
    if (reading.cause.isEmpty())
        return rows;
    problem = file().unreadableMessage(reading, QStringLiteral("现只用内置利率"),
                                       QStringLiteral("再添加利率"));
    return {};
}

std::optional<QString> saveRates(const std::vector<Contract::FundRate> &rows)
{
    QJsonArray entries;
    for (const Contract::FundRate &row : rows) {
        QJsonObject entry{{QStringLiteral("date"), ToQDate(row.effective).toString(Qt::ISODate)}};
        for (std::size_t c = 0; c < std::size(Columns); ++c)
            entry.insert(QLatin1String(Columns[c]), RateString(row.*Fields[c]));
        entries.append(entry);
    }
    std::vector<Contract::FundRate> onDisk;
    return file().write(ClerkDataFile::jsonRowsFile(Shape, entries), Parser(onDisk));
}

} // namespace FundRateStore
