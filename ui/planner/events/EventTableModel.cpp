/*
 * Holds what the events models have in common, leaving rows and cell data to the derived ones.
 * Editability is asked of the derived model's own data(), so the flags cannot disagree with the
 * editor the delegate opens.
 */
#include "planner/events/EventTableModel.h"

#include "planner/events/EventCells.h"

EventTableModel::EventTableModel(QStringList headers, QObject *parent)
    : QAbstractTableModel(parent), m_headers(std::move(headers))
{}

int EventTableModel::columnCount(const QModelIndex &parent) const
{
    // A table's cells have no children, so a valid parent has no columns.
    return parent.isValid() ? 0 : int(m_headers.size());
}

Qt::ItemFlags EventTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Qt::ItemFlags base = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const auto editor = EventCells::Editor(data(index, EventCells::EditorRole).toInt());
    return editor == EventCells::Editor::None ? base : base | Qt::ItemIsEditable;
}

QVariant EventTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return m_headers.value(section);
}
