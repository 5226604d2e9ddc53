#pragma once

#include <QAbstractTableModel>
#include <QPoint>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

// A matrix of plain strings addressed as (column, row), whose first row and
// first column are fixed: the view shows them as its headers, the rest as
// cells.
class StringMatrixModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit StringMatrixModel(int columns, int rows, QObject *parent = nullptr);

    // The whole matrix, fixed row and column included; the model Qt sees
    // (rowCount(parent), columnCount(parent)) has only the cells under them.
    int matrixColCount() const { return m_columns; }
    int matrixRowCount() const { return m_rows; }
    void setColCount(int columns);
    void setRowCount(int rows);

    QString cell(int column, int row) const;
    // The cell's text where it is stored, for reading many cells at once;
    // valid until the matrix next changes.
    QStringView cellView(int column, int row) const;
    void setCell(int column, int row, const QString &text);

    // Replaces the whole matrix in one reset, for filling large tables.
    // The marks go with the old cells.
    void setCells(int columns, int rows, QStringList cells);
    // The same from one text holding every cell, row by row, `ends[i]`
    // where cell i ends in it: a thousand rows without a thousand strings.
    void setPackedCells(int columns, int rows, QString text, const std::vector<qsizetype> &ends);
    // Cells (column, row) drawn on a warning colour, such as the figures
    // that differ in a reconciliation.
    void setMarkedCells(const QList<QPoint> &cells);

    int rowCount(const QModelIndex &parent) const override;
    int columnCount(const QModelIndex &parent) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    qsizetype offset(int column, int row) const { return qsizetype(row) * m_columns + column; }
    void resize(int columns, int rows);
    // Every cell replaced, and the text packed cells point into, if any.
    void replaceCells(int columns, int rows, QStringList cells, QString packed);
    // A stored text for handing out: a packed cell is copied out of the
    // text it points into, which the next fill replaces.
    QString handedOut(qsizetype at) const;

    int m_columns = 0;
    int m_rows = 0;
    QStringList m_cells;      // row by row; packed cells point into m_packed
    QString m_packed;         // the texts of the last packed fill
    QSet<qsizetype> m_marked; // offsets of the marked cells
};
