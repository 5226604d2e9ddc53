/*
 * Locates, reads and replaces one JSON table in the user's data folder without losing a file it
 * cannot understand. read() turns each obstacle it meets into a cause in words, together with the
 * name the file would be moved to, and unreadableMessage() puts both into one sentence. write()
 * runs read() again, renames a file that has a cause, and only then saves the new bytes. The
 * static JSON functions are a matching pair that a caller's parser and writer can build on.
 */
#include "planner/rates/ClerkDataFile.h"

#include "ClerkError.h"
#include "ReadErrorText.h"
#include "StagedFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

#include <cerrno>

ClerkDataFile::ClerkDataFile(QString fileName, QString kind, qint64 maxBytes)
    : m_fileName(std::move(fileName)), m_kind(std::move(kind)), m_maxBytes(maxBytes)
{}

QString ClerkDataFile::path() const
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/mivo/") + m_fileName;
}

ClerkDataFile::Reading ClerkDataFile::read(const Parser &parse) const
{
    Reading reading;
    const QString tooLarge =
        QStringLiteral("文件过大（超过%1 KB），不是本程序写的").arg(m_maxBytes / 1024);
    const QFileInfo info(path());
    // exists() follows a link to its target, so a link pointing nowhere looks absent. Without
    // isSymLink() it would pass for an empty table.
    if (!info.exists() && !info.isSymLink())
        return reading;
    reading.found = true;
    // Set before the checks below, so that each failure return already carries the name the file
    // would get.
    reading.asidePath = asidePathFor(info.lastModified());
    if (info.isDir()) {
        reading.cause = ReadErrorText(EISDIR);
        return reading;
    }
    if (!info.exists()) {
        reading.cause = QStringLiteral("它是一个链接，所指的文件不存在");
        return reading;
    }
    // A named pipe or a device would hold the reading up, or never end.
    if (!info.isFile()) {
        reading.cause = QStringLiteral("它不是普通文件");
        return reading;
    }
    if (info.size() > m_maxBytes) {
        reading.cause = tooLarge;
        return reading;
    }
    QFile file(info.filePath());
    if (const std::optional<QString> cause = OpenForReading(file)) {
        reading.cause = *cause;
        return reading;
    }
    // A file that grows while it is read is cut at the limit, and refused.
    const QByteArray bytes = file.read(m_maxBytes + 1);
    // A read error is tested first, so the parser never sees the part of a file that arrived
    // before the failure.
    if (file.error() != QFileDevice::NoError)
        reading.cause = ReadErrorText(EIO);
    else if (bytes.size() > m_maxBytes)
        reading.cause = tooLarge;
    else if (const std::optional<QString> cause = parse(bytes))
        reading.cause = *cause;
    return reading;
}

QString ClerkDataFile::unreadableMessage(const Reading &reading, const QString &meanwhile,
                                         const QString &nextWrite) const
{
    // One arg() call fills all six places in a single pass, so a percent sign and digit inside a
    // path or cause is not taken for another placeholder.
    return QStringLiteral(
               "%1“%2”无法读取：%3。%4；该文件原样保留，不会被覆盖：%5时，它将改名为“%6”。")
        .arg(m_kind, QDir::toNativeSeparators(path()), reading.cause, meanwhile, nextWrite,
             QDir::toNativeSeparators(reading.asidePath));
}

std::optional<QString> ClerkDataFile::write(const QByteArray &bytes, const Parser &parse) const
{
    const QString target = path();
    const QString folder = QFileInfo(target).absolutePath();
    if (!QDir().mkpath(folder))
        throw ClerkError(QStringLiteral("无法建立文件夹“%1”").arg(QDir::toNativeSeparators(folder)),
                         QStringLiteral("请检查该文件夹的权限！"));
    // What is there now decides, not what was read at the start: a file
    // broken since is kept as well.
    const Reading current = read(parse);
    // Stays empty when there was no file or it parsed well; then nothing is renamed, and there is
    // nothing to put back.
    std::optional<QString> aside;
    if (current.found && !current.cause.isEmpty()) {
        if (QFileInfo::exists(current.asidePath) || !QDir().rename(target, current.asidePath))
            throw ClerkError(QStringLiteral("无法读取的原文件不能改名为“%1”保留")
                                 .arg(QDir::toNativeSeparators(current.asidePath)),
                             QStringLiteral("请检查该文件夹的权限！"));
        aside = current.asidePath;
    }
    try {
        StagedFile::save(target, bytes);
    } catch (...) {
        // The old file back in its place: nothing has changed.
        if (aside)
            QDir().rename(*aside, target);
        throw;
    }
    return aside;
}

// The stamp comes from the file's own change time, not the clock, so the name shown at loading is
// found again at a later write. For example, fund-rates.json changed on 2024-03-05 at 14:07:09
// gives fund-rates.无法读取-20240305-140709.json.
QString ClerkDataFile::asidePathFor(const QDateTime &lastChanged) const
{
    const QFileInfo name(m_fileName);
    const QString stamp = lastChanged.isValid()
                              ? lastChanged.toString(QStringLiteral("yyyyMMdd-HHmmss"))
                              : QStringLiteral("未知时间");
    const QString stem = QFileInfo(path()).absolutePath() + QLatin1Char('/') +
                         name.completeBaseName() + QStringLiteral(".无法读取-") + stamp;
    const QString suffix = name.suffix().isEmpty() ? QString() : QLatin1Char('.') + name.suffix();
    QString aside = stem + suffix;
    // If the name is taken, even by a dangling link, -2, then -3 and so on goes before the suffix.
    for (int n = 2; QFileInfo::exists(aside) || QFileInfo(aside).isSymLink(); ++n)
        aside = stem + QLatin1Char('-') + QString::number(n) + suffix;
    return aside;
}

std::optional<QString> ClerkDataFile::readJsonRows(QByteArray bytes, const JsonShape &shape,
                                                   QJsonArray &rows)
{
    // Emptied first, so a caller that gets a cause back holds no rows from an earlier call.
    rows = {};
    // The zero byte catches UTF-16 saved without a byte-order mark, where each ASCII character
    // carries one.
    if (bytes.startsWith("\xff\xfe") || bytes.startsWith("\xfe\xff") || bytes.contains('\0'))
        return QStringLiteral("不是UTF-8文本（可能被另存成了UTF-16）");
    // An editor may have added a byte-order mark; it changes no row.
    if (bytes.startsWith("\xef\xbb\xbf"))
        bytes.remove(0, 3);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        return QStringLiteral("内容不完整或已损坏");
    const QJsonObject root = document.object();
    if (!document.isObject() || root.value(QStringLiteral("format")) != shape.format)
        return shape.otherFile;
    const QJsonValue version = root.value(QStringLiteral("version"));
    // Tested before the equality below, so a file of version 2 read under version 1 is reported as
    // newer. A missing or non-numeric version falls through to the plain mismatch.
    if (version.isDouble() && version.toDouble() > shape.version)
        return QStringLiteral("它由较新版本的程序写成（第%1版）").arg(version.toDouble());
    if (version != QJsonValue(shape.version))
        return QStringLiteral("版本不符");
    const QJsonValue list = root.value(shape.listKey);
    if (!list.isArray())
        return shape.noList;
    rows = list.toArray();
    return std::nullopt;
}

QByteArray ClerkDataFile::jsonRowsFile(const JsonShape &shape, const QJsonArray &rows)
{
    const QJsonObject root{{QStringLiteral("format"), shape.format},
                           {QStringLiteral("version"), shape.version},
                           {shape.listKey, rows}};
    return QJsonDocument(root).toJson();
}
