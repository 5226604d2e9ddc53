/*
 * Keeps the clerk's own 公积金 rates in a JSON file, and reads them back with every row checked.
 * Loading reports trouble through a message and saving through an exception. The two must agree on
 * the format name, the version, the column names and rates written as text, so a change to one
 * side needs the other.
 */
#include "FundRateStore.h"

#include "ContractPlan.h"
#include "ContractQt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>

#include <optional>
#include <stdexcept>

namespace FundRateStore {

namespace {

const QString Format = QStringLiteral("mivo-fund-rates");
constexpr int Version = 1;
// Far more rows than the 公积金 rate will ever have; a larger file is not ours.
constexpr qint64 MaxFileSize = 1 << 20;

// The four columns, as the file names them.
const char *const Columns[] = {"firstUpTo5", "firstOver5", "secondUpTo5", "secondOver5"};

// Paired with Columns by position. Both loading and saving walk the two arrays with one index, so
// an entry added or moved in one must be matched in the other.
Contract::RateUnits Contract::FundRate::*const Fields[] = {
    &Contract::FundRate::firstUpTo5, &Contract::FundRate::firstOver5,
    &Contract::FundRate::secondUpTo5, &Contract::FundRate::secondOver5};

// Both values go into one arg() call, so a "%2" that happens to stand in the path is not taken for
// a place to fill.
QString Broken(const QString &why)
{
    return QStringLiteral(
               "公积金利率文件“%1”无法读取：%2。已只用内置利率；请在利率表页重新添加利率！")
        .arg(QDir::toNativeSeparators(filePath()), why);
}

// Gives the bare number, because the file holds rates without the sign and loadRates reads them
// back in that form.
QString RateString(Contract::RateUnits rate)
{
    QString text = QString::fromStdString(ContractPlan::RateText(rate));
    text.chop(1); // the per cent sign
    return text;
}

} // namespace

QString filePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/mivo/fund-rates.json");
}

std::vector<Contract::FundRate> loadRates(QString &problem)
{
    problem.clear();
    // Each failure leaves through here, so a file with one bad row yields no rows at all, not the
    // ones read before it.
    const auto broken = [&problem](const QString &why) {
        problem = Broken(why);
        return std::vector<Contract::FundRate>{};
    };
    QFile file(filePath());
    if (!file.exists())
        return {};
    // Checked before readAll, so an oversized file is never taken into memory.
    if (file.size() > MaxFileSize)
        return broken(QStringLiteral("文件过大"));
    if (!file.open(QIODevice::ReadOnly))
        return broken(file.errorString());
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    const QJsonObject root = document.object();
    if (error.error != QJsonParseError::NoError || root.value(QStringLiteral("format")) != Format)
        return broken(QStringLiteral("不是公积金利率文件"));
    // A version that is absent or not a number reads as 0 and is refused too.
    if (root.value(QStringLiteral("version")).toInt() != Version)
        return broken(QStringLiteral("版本不符"));

    std::vector<Contract::FundRate> rows;
    // A missing "rates" entry reads as an empty array, which gives no rows and no problem.
    const QJsonArray entries = root.value(QStringLiteral("rates")).toArray();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QJsonObject entry = entries[i].toObject();
        const QDate date =
            QDate::fromString(entry.value(QStringLiteral("date")).toString(), Qt::ISODate);
        // Rows are counted from 1 in the message, so the entry at index 0 is "第1条".
        if (!date.isValid())
            return broken(QStringLiteral("第%1条利率有误").arg(i + 1));
        Contract::FundRate row;
        row.effective = ToContractDate(date);
        for (std::size_t c = 0; c < std::size(Columns); ++c) {
            // toString gives empty text for a JSON number, so rates have to be stored as strings.
            // The decimal separator is always a point here, whatever the locale, so that the file
            // reads the same on another machine.
            const std::optional<Contract::RateUnits> rate = ContractPlan::ReadPercent(
                entry.value(QLatin1String(Columns[c])).toString().toStdString(), ".");
            if (!rate)
                return broken(QStringLiteral("第%1条利率有误").arg(i + 1));
            row.*Fields[c] = *rate;
        }
        // Rows pass the same check as one typed by the clerk, against the rows already read.
        if (const std::optional<std::string> refused = ContractPlan::AddFundRate(rows, row))
            return broken(QString::fromStdString(*refused));
    }
    return rows;
}

void saveRates(const std::vector<Contract::FundRate> &rows)
{
    QJsonArray entries;
    for (const Contract::FundRate &row : rows) {
        QJsonObject entry{{QStringLiteral("date"), ToQDate(row.effective).toString(Qt::ISODate)}};
        for (std::size_t c = 0; c < std::size(Columns); ++c)
            entry.insert(QLatin1String(Columns[c]), RateString(row.*Fields[c]));
        entries.append(entry);
    }
    const QJsonObject root{{QStringLiteral("format"), Format},
                           {QStringLiteral("version"), Version},
                           {QStringLiteral("rates"), entries}};
    const QByteArray bytes = QJsonDocument(root).toJson();

    const QString target = filePath();
    // mkpath also succeeds when the folder is already there.
    if (!QDir().mkpath(QFileInfo(target).absolutePath()))
        throw std::runtime_error("无法建立文件夹 " +
                                 QFileInfo(target).absolutePath().toStdString());
    QSaveFile file(target);
    // QSaveFile writes to a temporary file and replaces the target only in commit(). A short write
    // counts as failure, and the || stops before commit(), so the existing file stays in place.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw std::runtime_error(file.errorString().toStdString());
}

} // namespace FundRateStore
