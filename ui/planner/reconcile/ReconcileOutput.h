#pragma once

#include "reconcile/Reconciliation.h"

#include <QStringList>

#include <optional>

class QWidget;

// A reconciliation as the clerk takes it away: printed after the printer's
// question, or exported through "导出…" in any format; `rules` are the
// lines 识别规则 left, printed and exported above the rows. Without a
// reconciliation yet, the clerk is told what to do first.
void PrintReconciliation(QWidget *parent,
                         const std::optional<Reconcile::Reconciliation> &reconciliation,
                         const QStringList &rules);
void ExportReconciliation(QWidget *parent,
                          const std::optional<Reconcile::Reconciliation> &reconciliation,
                          const QStringList &rules);
