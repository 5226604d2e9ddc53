/*
 * Shows a matrix of strings as a table whose row 0 and column 0 are fixed cells, drawn by the two
 * headers and the corner button. Grid coordinates count those fixed cells, while the view's model
 * indexes and header sections do not, so the code adds or takes off 1 where the two meet. A
 * column's width comes from three lists, the widths set, measured and dragged; colWidth() merges
 * them and applyColWidths() pushes the result to the headers. Filling the grid stores the texts in
 * the model first and then measures them. Copying builds plain text and HTML from the same cells.
 */
#include "StringGrid.h"

#include "GridHeader.h"
#include "PlainText.h"
#include "StringMatrixModel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QEvent>
#include <QHash>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QStringDecoder>
#include <QStyledItemDelegate>

#include <algorithm>
#include <array>
#include <vector>

namespace {

constexpr int DefaultColWidth = 64;

// Draws a cell's text left-aligned and inset from the top-left corner, over
// the usual selection background.
class GridCellDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The text is taken out of the option before the style draws the panel, then drawn here at the
    // grid's own inset; left in, it would appear twice.
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        QStyleOptionViewItem panel = option;
        initStyleOption(&panel, index);
        const QString text = panel.text;
        panel.text.clear();
        const QWidget *widget = option.widget;
        QStyle *style = widget ? widget->style() : nullptr;
        // A cell with no selection, focus, colour, check or icon has no panel
        // to draw: the view has filled its background. Most cells are such.
        const bool bare = !(panel.state & (QStyle::State_Selected | QStyle::State_HasFocus)) &&
                          panel.backgroundBrush.style() == Qt::NoBrush &&
                          !(panel.features & (QStyleOptionViewItem::HasCheckIndicator |
                                              QStyleOptionViewItem::HasDecoration));
        if (style && !bare)
            style->drawControl(QStyle::CE_ItemViewItem, &panel, painter, widget);

        // The view hands the same painter to one cell after another, so the pen and font set here
        // must not carry over.
        painter->save();
        const bool selected = option.state & QStyle::State_Selected;
        painter->setPen(
            option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->setFont(option.font);
        // The cast gives null when the delegate serves some other widget, and the text is then
        // drawn left-aligned.
        const auto *grid = qobject_cast<const StringGrid *>(widget);
        DrawCellText(painter, option.rect, GridHeader::TextInset, text,
                     grid && grid->figuresAlignedRight() && StringGrid::isFigure(text));
        painter->restore();
    }
};

} // namespace

StringGrid::StringGrid(QWidget *parent)
    : ActivationQuietView(parent), m_model(new StringMatrixModel(5, 5, this))
{
    setHorizontalHeader(new GridHeader(Qt::Horizontal, this));
    setVerticalHeader(new GridHeader(Qt::Vertical, this));
    // A click on a fixed cell selects its row or column; the columns can be
    // dragged wider.
    horizontalHeader()->setSectionsClickable(true);
    verticalHeader()->setSectionsClickable(true);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int section, int, int newSize) {
                // Section 0 of the header is grid column 1, as column 0 is the vertical header.
                const int column = section + 1;
                // resizeSection() emits this signal too. Without the flag, widths applied by the
                // program, spare pixels included, would be recorded as dragged by the user.
                if (m_applying || column >= m_colWidths.size())
                    return;
                // Never narrower than the texts need.
                m_draggedWidths.resize(m_colWidths.size(), 0);
                m_draggedWidths[column] = newSize;
                // With a shown width of 64, a drag to 40 is stored, but colWidth() still gives 64
                // and the column springs back. The call is queued so that it runs after the header
                // has finished with the present resize.
                if (newSize < shownWidth(column))
                    QMetaObject::invokeMethod(this, &StringGrid::applyColWidths,
                                              Qt::QueuedConnection);
            });
    setModel(m_model);
    setItemDelegate(new GridCellDelegate(this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setShowGrid(true);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    // The top-left fixed cell sits on the view's corner button.
    m_corner = findChild<QAbstractButton *>();
    // The filter lets eventFilter() paint cell (0, 0) on the button, which the view itself would
    // leave without text.
    if (m_corner)
        m_corner->installEventFilter(this);

    // A reset of the model resets the header's sections as well.
    connect(m_model, &QAbstractItemModel::modelReset, this, &StringGrid::applyColWidths);
    // This list also gives applyColWidths() its column count, so it has to be filled, fixed column
    // included, before the first call below.
    m_colWidths.fill(DefaultColWidth, m_model->matrixColCount());
    setDefaultRowHeight(m_rowHeight);
    applyColWidths();
}

int StringGrid::colCount() const
{
    return m_model->matrixColCount();
}
int StringGrid::rowCount() const
{
    return m_model->matrixRowCount();
}

void StringGrid::setColCount(int columns)
{
    // Resized before the model, because a model reset runs applyColWidths(), which goes by this
    // list. At least the fixed column's entry remains, and new columns start at the default width.
    m_colWidths.resize(std::max(columns, 1), DefaultColWidth);
    m_model->setColCount(columns);
}

void StringGrid::setRowCount(int rows)
{
    m_model->setRowCount(rows);
}

int StringGrid::shownWidth(int column) const
{
    // The least width a column may have, drags left out. Before the first fit the measured list is
    // empty and counts as 0.
    return std::max({m_colWidths.value(column, DefaultColWidth), m_fitWidths.value(column, 0)});
}

int StringGrid::colWidth(int column) const
{
    if (column < 0 || column >= m_colWidths.size())
        return -1;
    // A drag can only widen: set 64, measured 83 and dragged 120 give 120, while dragged 70 gives
    // 83.
    return std::max(shownWidth(column), m_draggedWidths.value(column, 0));
}

void StringGrid::setColWidth(int column, int width)
{
    if (column < 0 || column >= m_colWidths.size())
        return;
    // This acts as a minimum, since a wider measured or dragged width still wins in colWidth().
    m_colWidths[column] = width;
    applyColWidths();
}

void StringGrid::setDefaultRowHeight(int height)
{
    m_rowHeight = height;
    // The style's own minimum section size could otherwise keep rows taller than a small height
    // asked for.
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(height);
    horizontalHeader()->setFixedHeight(height);
}

void StringGrid::applyColWidths()
{
    // Held for the whole update, so that the sectionResized handler ignores the changes made here.
    m_applying = true;
    horizontalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setFixedWidth(colWidth(0));
    const int columns = int(m_colWidths.size()) - 1;
    int spare = 0;
    if (m_fillWidth && columns > 0) {
        int needed = 0;
        for (int column = 1; column <= columns; ++column)
            needed += colWidth(column);
        // Column 0 is not in the sum because the viewport does not include the vertical header.
        // When the columns need more than the viewport has, the spare is 0 and the view scrolls.
        spare = std::max(0, viewport()->width() - needed);
    }
    // The spare width goes to the columns evenly, the odd pixels to the first.
    for (int column = 1; column <= columns; ++column) {
        // A spare of 11 over 3 columns gives 3 each with 2 left over, so the shares are 4, 4 and
        // 3.
        const int share = spare / columns + (column - 1 < spare % columns ? 1 : 0);
        horizontalHeader()->resizeSection(column - 1, colWidth(column) + share);
    }
    m_applying = false;
}

void StringGrid::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    if (m_fillWidth)
        applyColWidths();
}

void StringGrid::setColumnsFillWidth(bool fill)
{
    m_fillWidth = fill;
    applyColWidths();
}

int StringGrid::wholeWidth() const
{
    // The width at which no column is cut off: both frame edges, the vertical scroll bar, which is
    // always on, and the columns without their share of spare width.
    int width = 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
    for (int column = 0; column < m_colWidths.size(); ++column)
        width += colWidth(column);
    return width;
}

void StringGrid::setFiguresAlignedRight(bool right)
{
    m_figuresRight = right;
    // The alignment is read only while painting, so a repaint is enough and the model is left
    // alone.
    viewport()->update();
}

// At least one digit is required: "-1,234.50%" is a figure, while "--", an empty text and "12期"
// are not. The order of the signs is not checked.
bool StringGrid::isFigure(QStringView text)
{
    bool digit = false;
    for (const QChar c : text) {
        if (c.isDigit())
            digit = true;
        else if (!QStringView(u"+-.,%").contains(c))
            return false;
    }
    return digit;
}

void StringGrid::fitColWidths()
{
    // Measured a character at a time: a thousand rows of texts measured
    // whole would cost a frame. The grid's texts are digits, signs and
    // Chinese characters, which the fonts do not kern, so the sum is the
    // text's width.
    const QFontMetrics metrics(font());
    // Here -1 marks a character not measured yet; others than ASCII are remembered in the hash.
    // Both last for one call, so a changed font is measured afresh.
    std::array<int, 128> ascii;
    ascii.fill(-1);
    QHash<char16_t, int> wide;
    const auto advance = [&](QChar c) {
        if (c.unicode() < 128) {
            int &known = ascii[c.unicode()];
            if (known < 0)
                known = metrics.horizontalAdvance(c);
            return known;
        }
        const auto found = wide.constFind(c.unicode());
        if (found != wide.constEnd())
            return *found;
        return *wide.insert(c.unicode(), metrics.horizontalAdvance(c));
    };

    const int columns = int(m_colWidths.size());
    // Row 0 and column 0 are measured as well, so headings count towards the widths like any other
    // text.
    const int rows = rowCount();
    std::vector<int> widest(std::size_t(columns), 0);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            int width = 0;
            for (const QChar c : m_model->cellView(column, row))
                width += advance(c);
            int &most = widest[std::size_t(column)];
            most = std::max(most, width);
        }
    }
    m_fitWidths.resize(columns);
    // A new fit forgets the user's drags, which belonged to the earlier contents.
    m_draggedWidths.fill(0, columns);
    for (int column = 0; column < columns; ++column) {
        // The inset on the left, a little room on the right and the grid
        // line.
        m_fitWidths[column] = widest[std::size_t(column)] + 2 * GridHeader::TextInset + 1;
    }
    applyColWidths();
}

QString StringGrid::cell(int column, int row) const
{
    return m_model->cell(column, row);
}

void StringGrid::setCell(int column, int row, const QString &text)
{
    m_model->setCell(column, row, text);
    // The corner is a separate button painted through eventFilter(), so it is asked to repaint by
    // hand.
    if (column == 0 && row == 0 && m_corner)
        m_corner->update();
}

void StringGrid::setMarkedCells(const QList<QPoint> &cells)
{
    m_model->setMarkedCells(cells);
}

void StringGrid::setCells(int columns, int rows, const QStringList &cells)
{
    m_colWidths.resize(std::max(columns, 1), DefaultColWidth);
    m_model->setCells(columns, rows, cells);
    fitColWidths();
    if (m_corner)
        m_corner->update();
}

// Packs all the cells into one string, with the end position of each: "ab", "" and "期" give "ab期"
// and the ends 2, 2 and 3. An empty cell repeats the end before it.
void StringGrid::setCells(int columns, int rows, const std::vector<std::string_view> &utf8Cells)
{
    std::size_t bytes = 0;
    for (const std::string_view cell : utf8Cells)
        bytes += cell.size();
    // Stateless, so that a sequence cut short at the end of one cell is not carried over into the
    // next.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Sized once for the worst case, which keeps the raw pointers below valid while the cells are
    // appended; the unused tail is cut off afterwards.
    QString text(utf8.requiredSpace(qsizetype(bytes)), Qt::Uninitialized);
    QChar *const start = text.data();
    QChar *end = start;
    std::vector<qsizetype> ends;
    ends.reserve(utf8Cells.size());
    for (const std::string_view cell : utf8Cells) {
        // Figures are ASCII, widened as they are; the decoder takes the rest.
        if (std::all_of(cell.begin(), cell.end(), [](char c) { return uchar(c) < 0x80; })) {
            for (const char c : cell)
                *end++ = QChar(uchar(c));
        } else {
            end = utf8.appendToBuffer(end, QByteArrayView(cell.data(), qsizetype(cell.size())));
        }
        ends.push_back(end - start);
    }
    text.truncate(end - start);
    m_colWidths.resize(std::max(columns, 1), DefaultColWidth);
    m_model->setPackedCells(columns, rows, std::move(text), ends);
    fitColWidths();
    if (m_corner)
        m_corner->update();
}

void StringGrid::changeEvent(QEvent *event)
{
    QTableView::changeEvent(event);
    // The fixed cells are cells of the grid: same font.
    if (event->type() == QEvent::FontChange) {
        horizontalHeader()->setFont(font());
        verticalHeader()->setFont(font());
    }
}

bool StringGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_corner && event->type() == QEvent::Paint) {
        QPainter painter(m_corner);
        GridHeader::paintFixedCell(&painter, m_corner->rect(), m_model->cell(0, 0), this);
        // Returning true keeps the button from painting itself over the cell.
        return true;
    }
    return QTableView::eventFilter(watched, event);
}

// Takes grid coordinates, fixed cells included, with both ends inclusive. Tabs part the columns
// and newlines the rows, with none after the last row. The caller owns the result.
QMimeData *StringGrid::mimeDataFor(int firstColumn, int lastColumn, int firstRow, int lastRow) const
{
    QString text;
    QString html = QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body><table>");
    for (int row = firstRow; row <= lastRow; ++row) {
        if (row > firstRow)
            text += QLatin1Char('\n');
        html += QStringLiteral("<tr>");
        for (int column = firstColumn; column <= lastColumn; ++column) {
            const QString cellText = cell(column, row);
            if (column > firstColumn)
                text += QLatin1Char('\t');
            text += cellText;
            html += QStringLiteral("<td>") + cellText.toHtmlEscaped() + QStringLiteral("</td>");
        }
        html += QStringLiteral("</tr>");
    }
    html += QStringLiteral("</table></body></html>");

    auto *data = new QMimeData;
    data->setText(text);
    data->setHtml(html);
    return data;
}

QMimeData *StringGrid::selectionMimeData() const
{
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return nullptr;
    // Model cells sit one row and one column in from the grid's fixed ones.
    int top = selected.front().row(), bottom = top;
    int left = selected.front().column(), right = left;
    // Only the bounding rectangle is kept; the contiguous selection mode makes it the same as the
    // selection.
    for (const QModelIndex &index : selected) {
        top = std::min(top, index.row());
        bottom = std::max(bottom, index.row());
        left = std::min(left, index.column());
        right = std::max(right, index.column());
    }
    // Whole rows take their fixed cell along, and whole columns their heading. In a 5 by 5 grid
    // the model has 4 columns, so a selection from 0 to 3 is copied as grid columns 0 to 4, but
    // one from 1 to 2 as 2 to 3.
    const bool wholeRows = left == 0 && right == m_model->columnCount({}) - 1;
    const bool wholeColumns = top == 0 && bottom == m_model->rowCount({}) - 1;
    return mimeDataFor(wholeRows ? 0 : left + 1, right + 1, wholeColumns ? 0 : top + 1, bottom + 1);
}

QMimeData *StringGrid::allMimeData() const
{
    return mimeDataFor(0, colCount() - 1, 0, rowCount() - 1);
}

void StringGrid::copySelection() const
{
    // With nothing selected the clipboard keeps what it has; otherwise it takes ownership of the
    // data.
    if (QMimeData *data = selectionMimeData())
        QApplication::clipboard()->setMimeData(data);
}

void StringGrid::copyAll() const
{
    QApplication::clipboard()->setMimeData(allMimeData());
}

void StringGrid::addContextAction(QAction *action)
{
    m_contextActions << action;
}

void StringGrid::keyPressEvent(QKeyEvent *event)
{
    // The view's own copy takes the current cell only.
    if (event == QKeySequence::Copy) {
        copySelection();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void StringGrid::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu menu(this);
    QAction *copy = menu.addAction(QStringLiteral("复制"), this, &StringGrid::copySelection);
    copy->setEnabled(selectionModel()->hasSelection());
    menu.addAction(QStringLiteral("全部复制"), this, &StringGrid::copyAll);
    menu.addAction(QStringLiteral("全选"), this, &StringGrid::selectAll);
    if (!m_contextActions.isEmpty()) {
        menu.addSeparator();
        // addActions() does not take ownership, so these actions outlive the menu, which is
        // destroyed on return, and must stay alive as long as the grid lists them.
        menu.addActions(m_contextActions);
    }
    menu.exec(event->globalPos());
}
