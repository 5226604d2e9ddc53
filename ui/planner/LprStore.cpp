/*
 * Turns the clerk's quotes into JSON and back. Reading checks the size, the JSON, the format name
 * and the version before it looks at a quote, and the first failure ends it with a message and an
 * empty list, so a caller never gets half a file. Writing builds all the bytes first and lets
 * QSaveFile put them in place. Both sides take the path from filePath(), and dates and rates must
 * keep the same text form in both.
 */
#include "LprStore.h"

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

#include <stdexcept>

namespace LprStore {

namespace {

const QString Format = QStringLiteral("mivo-lpr-quotes");
constexpr int Version = 1;
// Far more than a lifetime of monthly quotes; a larger file is not ours.
constexpr qint64 MaxFileSize = 1 << 20;

QString Broken(const QString &why)
{
    return QStringLiteral("LPR报价文件“%1”无法读取：%2。已只用内置报价；请在利率表页重新添加报价！")
        .arg(QDir::toNativeSeparators(filePath()), why);
}

// Rates are kept as text without the sign, the form loadQuotes() hands to ReadPercent, so no JSON
// floating-point number comes in between.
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
           QStringLiteral("/mivo/lpr-quotes.json");
}

std::vector<Contract::LprQuote> loadQuotes(QString &problem)
{
    // Cleared first, so an empty `problem` on return means no failure, also on the early return
    // for a missing file.
    problem.clear();
    const auto broken = [&problem](const QString &why) {
        problem = Broken(why);
        return std::vector<Contract::LprQuote>{};
    };
    QFile file(filePath());
    if (!file.exists())
        return {};
    // Checked before readAll(), so an oversized file is not loaded into memory.
    if (file.size() > MaxFileSize)
        return broken(QStringLiteral("文件过大"));
    if (!file.open(QIODevice::ReadOnly))
        return broken(file.errorString());
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    const QJsonObject root = document.object();
    // document.object() is empty when the text did not parse or holds no object, so such a file is
    // refused here as well.
    if (error.error != QJsonParseError::NoError || root.value(QStringLiteral("format")) != Format)
        return broken(QStringLiteral("不是LPR报价文件"));
    if (root.value(QStringLiteral("version")).toInt() != Version)
        return broken(QStringLiteral("版本不符"));

    std::vector<Contract::LprQuote> quotes;
    const QJsonArray entries = root.value(QStringLiteral("quotes")).toArray();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QJsonObject entry = entries[i].toObject();
        const QDate date =
            QDate::fromString(entry.value(QStringLiteral("date")).toString(), Qt::ISODate);
        const std::optional<Contract::RateUnits> rate = ContractPlan::ReadPercent(
            entry.value(QStringLiteral("fiveYear")).toString().toStdString(), ".");
        // A quote kept before the 1-year tenor was has none: 0 until the
        // book fills it from the one in force.
        const QJsonValue oneYearValue = entry.value(QStringLiteral("oneYear"));
        const std::optional<Contract::RateUnits> oneYear =
            oneYearValue.isUndefined()
                ? std::optional<Contract::RateUnits>(0)
                : ContractPlan::ReadPercent(oneYearValue.toString().toStdString(), ".");
        if (!date.isValid() || !rate || !oneYear)
            return broken(QStringLiteral("第%1条报价有误").arg(i + 1));
        const Contract::LprQuote quote{ToContractDate(date), *rate, *oneYear};
        // The rows go in one by one through AddQuote, so whatever it refuses is refused in a saved
        // row too, and one bad row drops those already read.
        if (const std::optional<std::string> refused = ContractPlan::AddQuote(quotes, quote))
            return broken(QString::fromStdString(*refused));
    }
    return quotes;
}

void saveQuotes(const std::vector<Contract::LprQuote> &quotes)
{
    QJsonArray entries;
    for (const Contract::LprQuote &quote : quotes) {
        QJsonObject entry{{QStringLiteral("date"), ToQDate(quote.published).toString(Qt::ISODate)},
                          {QStringLiteral("fiveYear"), RateString(quote.fiveYear)}};
        // A 0 is left out, and loadQuotes() reads the missing key back as 0.
        if (quote.oneYear != 0)
            entry.insert(QStringLiteral("oneYear"), RateString(quote.oneYear));
        entries.append(entry);
    }
    const QJsonObject root{{QStringLiteral("format"), Format},
                           {QStringLiteral("version"), Version},
                           {QStringLiteral("quotes"), entries}};
    const QByteArray bytes = QJsonDocument(root).toJson();

    const QString target = filePath();
    if (!QDir().mkpath(QFileInfo(target).absolutePath()))
        throw std::runtime_error("无法建立文件夹 " +
                                 QFileInfo(target).absolutePath().toStdString());
    QSaveFile file(target);
    // The order matters: the target keeps its old contents until commit() succeeds, and a short
    // write counts as a failure before commit() is tried.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw std::runtime_error(file.errorString().toStdString());
}

} // namespace LprStore
