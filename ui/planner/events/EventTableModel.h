#pragma once

#include <QAbstractTableModel>
#include <QStringList>

// What every events table of the planner shares: a cell is editable where
// the model names an editor for it (EventCells::EditorRole), and the
// columns are headed by the texts the model gives.
class EventTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit EventTableModel(QStringList headers, QObject *parent = nullptr);

    int columnCount(const QModelIndex &parent = {}) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

signals:
    // The clerk changed the events, once per change: what the planner
    // recalculates on. Not sent for what the model itself refreshes (the
    // dates a new start date gives, the LPR's repricings).
    void edited();

private:
    QStringList m_headers;
};
