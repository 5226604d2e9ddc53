/*
 * Completes and checks a typed file name before Qt's save dialog acts on it. accept() reads the
 * name from Qt's line edit, refuses it with a box or adds the extension, writes the result back
 * and leaves the replace question and the closing to QFileDialog::accept(). The folder of an
 * accepted file goes into one string shared by all these dialogs, which lastFolder() reads.
 */
#include "SaveFileDialog.h"

#include "MessageBoxes.h"
#include "SaveErrorText.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QStandardPaths>

#include <cerrno>
#include <unistd.h>

namespace {

QString &PickedFolder()
{
    static QString folder;
    return folder;
}

// The longest file name the folder takes, in bytes.
long NameLimit(const QString &folder)
{
    // pathconf gives -1 both when it fails, as for a folder that does not exist, and when there is
    // no limit; 255 is used then.
    const long limit = ::pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
    return limit > 0 ? limit : 255;
}

} // namespace

SaveFileDialog::SaveFileDialog(QWidget *parent, const QString &title, const QString &suggestedPath,
                               const QStringList &filters, ExtensionFor extensionFor)
    : QFileDialog(parent, title, suggestedPath), m_extensionFor(std::move(extensionFor))
{
    // accept() finds the name box and the list by object name, and those widgets exist only in the
    // dialog Qt draws itself.
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    setNameFilters(filters);
}

QString SaveFileDialog::startFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(folder).isDir() ? folder : QDir::homePath();
}

QString SaveFileDialog::lastFolder()
{
    const QString &folder = PickedFolder();
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : startFolder();
}

void SaveFileDialog::notePicked(const QString &path)
{
    PickedFolder() = QFileInfo(path).absolutePath();
}

void SaveFileDialog::accept()
{
    auto *nameEdit = findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    if (!nameEdit) {
        QFileDialog::accept();
        return;
    }
    const QString typed = nameEdit->text();
    if (typed.contains(u'"')) {
        ShowErrorBox(this, QStringLiteral("文件名中不能有双引号（\"）。请去掉双引号后再保存！"));
        return;
    }

    QString resolved = typed;
    if (typed == u'~' || typed.startsWith(QStringLiteral("~/")))
        resolved = QDir::homePath() + typed.mid(1);
    resolved = directory().absoluteFilePath(resolved);
    // An empty name or a folder's is Qt's to handle: it opens the folder.
    if (typed.isEmpty() || QFileInfo(resolved).isDir()) {
        QFileDialog::accept();
        return;
    }

    const QString filter = selectedNameFilter();
    const QString extension = m_extensionFor(typed, filter);
    QString named = typed;
    // With the extension "xls", "a.XLS" stays as it is, "a.txt" becomes "a.txt.xls" and "a."
    // becomes "a.xls". The same tail goes onto the resolved path, so the length check below sees
    // the final name.
    if (QFileInfo(typed).suffix().compare(extension, Qt::CaseInsensitive) != 0) {
        named += typed.endsWith(u'.') ? extension : u'.' + extension;
        resolved += named.mid(typed.size());
    }
    // Qt would ignore the click without a word.
    const QFileInfo target(resolved);
    if (QFile::encodeName(target.fileName()).size() > NameLimit(target.absolutePath())) {
        ShowErrorBox(this, SaveFailureText(resolved, SaveErrorText(ENAMETOOLONG)));
        return;
    }
    if (named != typed) {
        // What the list has selected would count before the typed name.
        if (auto *files = findChild<QAbstractItemView *>(QStringLiteral("listView")))
            files->clearSelection();
        nameEdit->setText(named);
    }

    QFileDialog::accept();
    // The dialog stays open when the user declines to replace a file, so the path, filter and
    // folder are recorded only once the result is Accepted.
    if (result() == QDialog::Accepted && !selectedFiles().isEmpty()) {
        m_path = selectedFiles().constFirst();
        m_filter = filter;
        notePicked(m_path);
    }
}
