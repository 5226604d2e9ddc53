#pragma once

#include <Qt>

// How an events model tells the delegate to edit a cell: the editor's kind
// under EditorRole, and for a choice its texts under ChoicesRole, for a
// whole number its range. The value itself goes through Qt::EditRole: the
// choice's index, the number, the date (QDate), the typed amount (QString).
namespace EventCells {

enum Role
{
    EditorRole = Qt::UserRole + 1,
    ChoicesRole,
    MinimumRole,
    MaximumRole,
};

enum class Editor
{
    None,
    Choice,
    Integer,
    Date,
    Amount,
};

// No figure the planner takes is longer; the box refuses more.
inline constexpr int AmountMaxLength = 64;

} // namespace EventCells
