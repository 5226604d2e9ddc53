#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QString>

#include <functional>
#include <optional>

// A table the clerk adds to (the LPR quotes, a rate table), kept for the
// next start in the program's folder under the user's data folder: the one
// kind of file the program writes without a dialog, always whole.
//
// Nothing the clerk stored is lost. A file that cannot be read, for
// whatever reason (broken, of a later version, of the wrong shape, too
// large, a folder, unreadable), is never written over: the next write moves
// it aside unchanged, under the name the reading's message gives, and only
// then puts the new table in its place. Reading alone changes nothing.
class ClerkDataFile
{
public:
    // Takes the bytes of the file and keeps what it reads; gives the cause
    // in words ("第2条报价有误") when they are not a table of ours.
    using Parser = std::function<std::optional<QString>(const QByteArray &bytes)>;

    // `fileName` inside the program's data folder; `kind` names such a file
    // in messages ("LPR报价文件"); a file larger than `maxBytes` is not ours.
    ClerkDataFile(QString fileName, QString kind, qint64 maxBytes);

    QString path() const;

    struct Reading
    {
        bool found = false; // there is something of the file's name
        // Why it cannot be read, in words; empty when it was read.
        QString cause;
        // Where the next write moves it: the file's name with the time it was
        // last changed, which stays the same until it is moved.
        QString asidePath;
    };
    // Reads the file through `parse`; no file is an empty table.
    Reading read(const Parser &parse) const;

    // The message for a file that cannot be read: the file, the cause, what
    // the program does `meanwhile` ("现只用内置报价"), and that it is kept
    // until the `nextWrite` ("添加报价") moves it aside.
    QString unreadableMessage(const Reading &reading, const QString &meanwhile,
                              const QString &nextWrite) const;

    // Puts `bytes` in the file's place. A file there that `parse` cannot
    // read is moved aside first; its new path is returned. Throws
    // ClerkError with the cause when the table cannot be written, leaving
    // the old file where and as it was.
    std::optional<QString> write(const QByteArray &bytes, const Parser &parse) const;

    // What a table file of ours looks like: a UTF-8 JSON object naming its
    // `format` and `version`, with its rows in the array `listKey`; the
    // causes named when it is of another program or lacks the list.
    struct JsonShape
    {
        QString format;
        int version = 1;
        QString otherFile; // "不是LPR报价文件"
        QString listKey;
        QString noList; // "缺少报价列表"
    };
    // The rows of `bytes` under `shape`, or why they are not such a file. A
    // wrong shape is never taken for an empty table.
    static std::optional<QString> readJsonRows(QByteArray bytes, const JsonShape &shape,
                                               QJsonArray &rows);
    // The file of `rows` under `shape`, as readJsonRows reads it back.
    static QByteArray jsonRowsFile(const JsonShape &shape, const QJsonArray &rows);

private:
    QString asidePathFor(const QDateTime &lastChanged) const;

    QString m_fileName;
    QString m_kind;
    qint64 m_maxBytes;
};
