#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

// Answers a file dialog once it opens: picks `path` (and `filter`, where one
// is given) and accepts, noting what the dialog offered.
class FileDialogAnswer : public QObject
{
public:
    explicit FileDialogAnswer(QString path, QString filter = {});

    bool opened = false;
    QString suggestedName;
    QString directory;
    QStringList filters;

private:
    void poll();

    QString m_path;
    QString m_filter;
    QTimer m_timer;
};
