#pragma once

#include <QString>

class QWidget;

// What the planner asks the clerk about its plan files: where one is saved,
// which one is opened, and what becomes of changes not yet saved.
namespace PlanFileDialogs {

enum class Unsaved
{
    Save,
    Discard,
    Cancel,
};
// 保存／不保存／取消 before the plan is dropped; `before` says when
// ("关闭前").
Unsaved askAboutUnsaved(QWidget *parent, const QString &before);

// The path the clerk picked, empty when cancelled. Saving starts at
// `planFile`, the plan's own file, where it has one.
QString pathToSave(QWidget *parent, const QString &planFile);
QString pathToOpen(QWidget *parent);

} // namespace PlanFileDialogs
