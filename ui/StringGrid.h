#pragma once

#include <QStringList>
#include <QTableView>

class StringMatrixModel;
class QAbstractButton;

// A read-only table of plain strings addressed as (column, row), with a
// fixed header row and first column that stay in view when it scrolls.
// Cells are drawn left-aligned 2 pixels in from their left and top edges.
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

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void applyColWidths();

    StringMatrixModel *m_model;
    QAbstractButton *m_corner = nullptr;
    QList<int> m_colWidths;
    int m_rowHeight = 24;
};
