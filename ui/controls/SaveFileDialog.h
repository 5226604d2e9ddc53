#pragma once

#include <QFileDialog>

#include <functional>

// A save dialog, Qt's own (a desktop's native one would remember the file),
// whose typed name is the file written. Qt reads quoted text as a list of
// names and takes one of them, so a name with a double quote is refused with
// a box; the extension the chosen filter or typed name asks for is added
// before Qt looks for an existing file, so that its question whether to
// replace one names the file that will be written; a name longer than the
// folder takes gets a box rather than Qt's silence.
class SaveFileDialog : public QFileDialog
{
    Q_OBJECT

public:
    // The extension (without its dot) a typed name gets under a filter.
    using ExtensionFor = std::function<QString(const QString &typed, const QString &filter)>;

    SaveFileDialog(QWidget *parent, const QString &title, const QString &suggestedPath,
                   const QStringList &filters, ExtensionFor extensionFor);

    // Where the program's file dialogs open: the user's documents, or home
    // where there is no such folder.
    static QString startFolder();
    // The folder of the file last picked in one of the program's file
    // dialogs, this session only (nothing is kept on disk); startFolder()
    // before any, or when that folder has gone.
    static QString lastFolder();
    static void notePicked(const QString &path);

    // Once accepted: the file to write, with its extension, and the filter
    // chosen.
    QString chosenPath() const { return m_path; }
    QString chosenFilter() const { return m_filter; }

protected:
    void accept() override;

private:
    ExtensionFor m_extensionFor;
    QString m_path;
    QString m_filter;
};
