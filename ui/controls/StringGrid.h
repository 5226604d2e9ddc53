#pragma once

#include "ActivationRepaint.h"

#include <QStringList>
#include <QTableView>

#include <string_view>
#include <vector>

class StringMatrixModel;
class QAbstractButton;
class QAction;
class QMimeData;

// A read-only table of plain strings addressed as (column, row), with a
// fixed header row and first column that stay in view when it scrolls.
// Cells are drawn left-aligned 2 pixels in from their left and top edges
// (figures may be aligned right).
// Cells are selected with the mouse, Shift+arrows, the fixed row and column
// and Ctrl+A; Ctrl+C and the context menu copy them for a spreadsheet.
class StringGrid : public ActivationQuietView<QTableView>
{
    Q_OBJECT

public:
    explicit StringGrid(QWidget *parent = nullptr);

    int colCount() const;
    int rowCount() const;
    void setColCount(int columns);
    void setRowCount(int rows);

    // The width a column is shown at: at least the width set, and wide
    // enough for its widest text, so that no figure is ever cut. The clerk
    // may drag a column wider still.
    int colWidth(int column) const;
    void setColWidth(int column, int width);
    void setDefaultRowHeight(int height);

    QString cell(int column, int row) const;
    void setCell(int column, int row, const QString &text);
    // Fills the whole grid at once; `cells` runs row by row.
    void setCells(int columns, int rows, const QStringList &cells);
    // The same from texts in UTF-8, converted in one go.
    void setCells(int columns, int rows, const std::vector<std::string_view> &utf8Cells);
    // Grid cells (column, row) drawn on a warning colour until the next fill.
    void setMarkedCells(const QList<QPoint> &cells);

    // The selected cells, or all of them, as tab-separated text and as an
    // HTML table, with exactly the texts shown. A selection of whole rows
    // takes the fixed first column along, one of whole columns the header.
    QMimeData *selectionMimeData() const;
    QMimeData *allMimeData() const;
    void copySelection() const;
    void copyAll() const;

    // Appended to the context menu, after a separator.
    void addContextAction(QAction *action);

    // Cells that hold a figure ("4992.85", "-0.01", "360", "5.28%") drawn
    // aligned right, so that their digits stand under one another; other
    // texts stay on the left. Off unless asked for.
    void setFiguresAlignedRight(bool right);
    bool figuresAlignedRight() const { return m_figuresRight; }
    static bool isFigure(QStringView text);
    // The columns share whatever the grid is wider than they need, so that
    // the grid's lines run to its right edge as the window widens. Off
    // unless asked for.
    void setColumnsFillWidth(bool fill);
    // The width that shows every column whole, the scroll bar beside them.
    int wholeWidth() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyColWidths();
    // Widens the columns to their widest texts.
    void fitColWidths();
    int shownWidth(int column) const;
    // Grid cells (column, row) from firstColumn … lastColumn, firstRow … lastRow.
    QMimeData *mimeDataFor(int firstColumn, int lastColumn, int firstRow, int lastRow) const;

    QList<QAction *> m_contextActions;

    StringMatrixModel *m_model;
    QAbstractButton *m_corner = nullptr;
    QList<int> m_colWidths;     // as set: the least a column is shown at
    QList<int> m_fitWidths;     // what the texts need
    QList<int> m_draggedWidths; // wider, as the clerk dragged them
    int m_rowHeight = 24;
    bool m_applying = false;
    bool m_figuresRight = false;
    bool m_fillWidth = false;
};
