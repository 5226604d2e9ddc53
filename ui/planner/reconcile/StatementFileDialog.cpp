/*
 * Asks for one existing file in a modal Qt dialog, which opens in the folder SaveFileDialog gives,
 * and returns its path.
 */
#include "planner/reconcile/StatementFileDialog.h"

#include "SaveFileDialog.h"

#include <QFileDialog>

QString PickStatementFile(QWidget *parent)
{
    QFileDialog dialog(parent, QStringLiteral("打开还款明细"), SaveFileDialog::lastFolder());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({QStringLiteral("还款明细 (*.csv *.txt *.xls *.xlsx *.pdf)"),
                           QStringLiteral("所有文件 (*)")});
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    const QString path = dialog.selectedFiles().constFirst();
    // Reached only after an accepted pick; a cancelled dialog has returned already and notes
    // nothing.
    SaveFileDialog::notePicked(path);
    return path;
}
