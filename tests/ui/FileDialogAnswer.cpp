/*
 * Polls every 5 ms from construction on for an active modal file dialog and answers the first one
 * it meets, from inside that dialog's own event loop.
 */
#include "FileDialogAnswer.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>

#include <utility>

FileDialogAnswer::FileDialogAnswer(QString path, QString filter)
    : m_path(std::move(path)), m_filter(std::move(filter))
{
    m_timer.setInterval(5);
    connect(&m_timer, &QTimer::timeout, this, &FileDialogAnswer::poll);
    m_timer.start();
}

void FileDialogAnswer::poll()
{
    auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
    if (!dialog || opened)
        return;
    opened = true;
    const QStringList selected = dialog->selectedFiles();
    suggestedName = selected.isEmpty() ? QString() : QFileInfo(selected[0]).fileName();
    directory = dialog->directory().absolutePath();
    filters = dialog->nameFilters();
    if (!m_filter.isEmpty())
        dialog->selectNameFilter(m_filter);
    dialog->selectFile(m_path);
    // accept() is protected in QFileDialog but public in QDialog; being virtual, it still runs the
    // file dialog's version.
    static_cast<QDialog *>(dialog)->accept();
}
