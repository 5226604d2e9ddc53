/*
 * Stores the matrix as one row-by-row list and presents it to Qt without its first row and column,
 * which headerData() serves instead. A bulk fill goes through replaceCells(), which swaps the
 * cells, the packed text and the marks inside one reset. Packed cells are views into m_packed, so
 * that text must live as long as they do, and handedOut() copies them before they leave the model.
 */
#include "StringMatrixModel.h"

#include <QColor>

#include <algorithm>

StringMatrixModel::StringMatrixModel(int columns, int rows, QObject *parent)
    : QAbstractTableModel(parent)
{
    resize(columns, rows);
}

void StringMatrixModel::resize(int columns, int rows)
{
    columns = std::max(columns, 1);
    rows = std::max(rows, 1);
    // Changing the column count moves the cells: with 3 columns cell (1, 1) lies at offset 4, with
    // 5 columns at 6. The overlap is therefore copied cell by cell, and m_columns changes only
    // afterwards because offset() still needs the old count.
    QStringList cells(qsizetype(columns) * rows);
    for (int row = 0; row < std::min(rows, m_rows); ++row) {
        for (int column = 0; column < std::min(columns, m_columns); ++column)
            cells[qsizetype(row) * columns + column] = m_cells[offset(column, row)];
    }
    m_columns = columns;
    m_rows = rows;
    m_cells = std::move(cells);
}

void StringMatrixModel::setColCount(int columns)
{
    beginResetModel();
    resize(columns, m_rows);
    endResetModel();
}

void StringMatrixModel::setRowCount(int rows)
{
    if (rows == m_rows)
        return;
    beginResetModel();
    resize(m_columns, rows);
    endResetModel();
}

void StringMatrixModel::setCells(int columns, int rows, QStringList cells)
{
    // A list of the wrong length is cut or filled up with empty strings: three texts for a 2 by 2
    // matrix leave the fourth cell empty.
    cells.resize(qsizetype(std::max(columns, 1)) * std::max(rows, 1));
    replaceCells(columns, rows, std::move(cells), {});
}

void StringMatrixModel::setPackedCells(int columns, int rows, QString text,
                                       const std::vector<qsizetype> &ends)
{
    QStringList cells(qsizetype(std::max(columns, 1)) * std::max(rows, 1));
    const qsizetype count = std::min(cells.size(), qsizetype(ends.size()));
    qsizetype begin = 0;
    for (qsizetype at = 0; at < count; ++at) {
        // The clamp keeps each cell within the text and the ends from running backwards. For the
        // text "abc" and ends 2, 3, 3 the cells are "ab", "c" and an empty one; cells without an
        // end stay empty.
        const qsizetype end = std::clamp(ends[std::size_t(at)], begin, text.size());
        cells[at] = QString::fromRawData(text.constData() + begin, end - begin);
        begin = end;
    }
    // The cells hold bare pointers into the text's buffer, and moving the text hands on that same
    // buffer.
    replaceCells(columns, rows, std::move(cells), std::move(text));
}

void StringMatrixModel::replaceCells(int columns, int rows, QStringList cells, QString packed)
{
    beginResetModel();
    m_columns = std::max(columns, 1);
    m_rows = std::max(rows, 1);
    // The old cells go before the packed text they point into.
    m_cells = std::move(cells);
    m_packed = std::move(packed);
    m_marked.clear();
    endResetModel();
}

QString StringMatrixModel::handedOut(qsizetype at) const
{
    const QString &stored = m_cells[at];
    const QChar *packed = m_packed.constData();
    // The address tells the two kinds apart: a cell pointing into m_packed gets a deep copy, while
    // one stored by setCell() or a plain fill owns its text and is returned as a shared string.
    if (!m_packed.isEmpty() && stored.constData() >= packed &&
        stored.constData() < packed + m_packed.size())
        return QString(stored.constData(), stored.size());
    return stored;
}

QString StringMatrixModel::cell(int column, int row) const
{
    if (column < 0 || column >= m_columns || row < 0 || row >= m_rows)
        return {};
    return handedOut(offset(column, row));
}

QStringView StringMatrixModel::cellView(int column, int row) const
{
    if (column < 0 || column >= m_columns || row < 0 || row >= m_rows)
        return {};
    return m_cells[offset(column, row)];
}

void StringMatrixModel::setCell(int column, int row, const QString &text)
{
    if (column < 0 || column >= m_columns || row < 0 || row >= m_rows)
        return;
    QString &stored = m_cells[offset(column, row)];
    if (stored == text)
        return;
    stored = text;
    // Fixed cells are announced as header sections and the rest as model cells, each one lower
    // than in the matrix: cell (3, 2) is the index at row 1, column 2.
    if (row == 0 && column > 0)
        emit headerDataChanged(Qt::Horizontal, column - 1, column - 1);
    else if (column == 0 && row > 0)
        emit headerDataChanged(Qt::Vertical, row - 1, row - 1);
    else if (row > 0 && column > 0)
        emit dataChanged(index(row - 1, column - 1), index(row - 1, column - 1), {Qt::DisplayRole});
}

int StringMatrixModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows - 1;
}

int StringMatrixModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columns - 1;
}

QVariant StringMatrixModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::BackgroundRole) {
        // Marks are kept as offsets in the whole matrix, so the model's index is moved by one row
        // and one column before the lookup.
        if (m_marked.isEmpty() || !m_marked.contains(offset(index.column() + 1, index.row() + 1)))
            return {};
        return QColor(0xff, 0xd6, 0xd6);
    }
    if (role != Qt::DisplayRole)
        return {};
    return cell(index.column() + 1, index.row() + 1);
}

void StringMatrixModel::setMarkedCells(const QList<QPoint> &cells)
{
    m_marked.clear();
    for (const QPoint &c : cells) {
        if (c.x() >= 0 && c.x() < m_columns && c.y() >= 0 && c.y() < m_rows)
            m_marked.insert(offset(c.x(), c.y()));
    }
    // One signal over the whole body also repaints cells that have just lost their mark. A matrix
    // of a single row or column has no body, and its last index would be negative.
    if (m_rows > 1 && m_columns > 1)
        emit dataChanged(index(0, 0), index(m_rows - 2, m_columns - 2), {Qt::BackgroundRole});
}

QVariant StringMatrixModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    return orientation == Qt::Horizontal ? cell(section + 1, 0) : cell(0, section + 1);
}
