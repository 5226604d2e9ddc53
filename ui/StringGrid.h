#pragma once

#include <QStringList>
#include <QTableView>

class StringMatrixModel;
class QAbstractButton;
class QAction;
class QMimeData;

// A read-only table of plain strings addressed as (column, row), with a
// fixed header row and first column that stay in view when it scrolls.
// Cells are drawn left-aligned 2 pixels in from their left and top edges.
// Cells are selected with the mouse, Shift+arrows, the fixed row and column
// and Ctrl+A; Ctrl+C and the context menu copy them for a spreadsheet.
class StringGrid : public QTableView
{
    Q_OBJECT

public:
    explicit StringGrid(QWidget *parent = nullptr);

    int colCount() const;
    int rowCount() const;
    void setColCount(int columns);
    void setRowCount(int rows);

    int colWidth(int column) const;
    void setColWidth(int column, int width);
    void setDefaultRowHeight(int height);

    QString cell(int column, int row) const;
    void setCell(int column, int row, const QString &text);
    // Fills the whole grid at once; `cells` runs row by row.
    void setCells(int columns, int rows, const QStringList &cells);

    // The selected cells, or all of them, as tab-separated text and as an
    // HTML table, with exactly the texts shown. A selection of whole rows
    // takes the fixed first column along, one of whole columns the header.
    QMimeData *selectionMimeData() const;
    QMimeData *allMimeData() const;
    void copySelection() const;
    void copyAll() const;

    // Appended to the context menu, after a separator.
    void addContextAction(QAction *action);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void applyColWidths();
    // Grid cells (column, row) from firstColumn … lastColumn, firstRow … lastRow.
    QMimeData *mimeDataFor(int firstColumn, int lastColumn, int firstRow, int lastRow) const;

    QList<QAction *> m_contextActions;

    StringMatrixModel *m_model;
    QAbstractButton *m_corner = nullptr;
    QList<int> m_colWidths;
    int m_rowHeight = 24;
};
