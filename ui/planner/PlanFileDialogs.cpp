/*
 * Puts the planner's three questions about plan files to the clerk and hands back only the answer,
 * a choice or a path; reading and writing the file is left to the caller. Opening starts in the
 * folder SaveFileDialog remembers, and so does saving a plan that has no file yet. An empty path
 * means the clerk backed out, so callers test for it before they touch a file.
 */
#include "planner/PlanFileDialogs.h"

#include "SaveFileDialog.h"

#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

const QString PlanFilter = QStringLiteral("按揭方案 (*.mivoplan)");

} // namespace

PlanFileDialogs::Unsaved PlanFileDialogs::askAboutUnsaved(QWidget *parent, const QString &before)
{
    QMessageBox box(QMessageBox::Question, parent->windowTitle(),
                    QStringLiteral("方案有改动，尚未保存。%1要保存吗？").arg(before),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
    box.button(QMessageBox::Save)->setText(QStringLiteral("保存"));
    box.button(QMessageBox::Discard)->setText(QStringLiteral("不保存"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("取消"));
    box.setDefaultButton(QMessageBox::Save);
    // Escape and the title bar's close count as 取消, so dismissing the box keeps the plan.
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Save:
        return Unsaved::Save;
    case QMessageBox::Discard:
        return Unsaved::Discard;
    default:
        return Unsaved::Cancel;
    }
}

QString PlanFileDialogs::pathToSave(QWidget *parent, const QString &planFile)
{
    // The same dialog as the export's: the name typed is the file written.
    const QString suggested = QStringLiteral("按揭方案-%1.mivoplan")
                                  .arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    // A plan from a file goes back to it; a new one to where the clerk last was.
    const QString start =
        planFile.isEmpty() ? QDir(SaveFileDialog::lastFolder()).filePath(suggested) : planFile;
    // With one filter there is one extension, so the callback ignores both its arguments.
    SaveFileDialog dialog(
        parent, QStringLiteral("保存方案"), start, {PlanFilter},
        [](const QString &, const QString &) { return QStringLiteral("mivoplan"); });
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.chosenPath();
}

QString PlanFileDialogs::pathToOpen(QWidget *parent)
{
    QFileDialog dialog(parent, QStringLiteral("打开方案"), SaveFileDialog::lastFolder());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({PlanFilter, QStringLiteral("所有文件 (*)")});
    // The second test guards constFirst below, which needs a list that is not empty.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    const QString path = dialog.selectedFiles().constFirst();
    // Noted only here, past the return above: a cancelled dialog leaves the remembered folder as
    // it was.
    SaveFileDialog::notePicked(path);
    return path;
}
