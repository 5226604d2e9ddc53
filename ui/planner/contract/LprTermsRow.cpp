/*
 * Lays out the tenor choice and the spread box with their labels. The widgets are children of
 * `box`, as a layout cannot parent them. Tenor index 0 is one year, 1 five years and over; the
 * spread takes the spare width.
 */
#include "planner/contract/LprTermsRow.h"

#include "FirstLineEdit.h"
#include "planner/events/EventCells.h"

#include <QComboBox>
#include <QLabel>

LprTermsRow::LprTermsRow(QWidget *box)
{
    tenor = new QComboBox(box);
    tenor->addItems({QStringLiteral("1年期"), QStringLiteral("5年期以上")});
    addWidget(tenor);
    addWidget(new QLabel(QStringLiteral("加点："), box));
    auto *edit = new FirstLineEdit(box);
    edit->setMaxLength(EventCells::AmountMaxLength);
    edit->setPlaceholderText(QStringLiteral("可为负数"));
    // Its hint stays whole beside the tenor.
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(edit->placeholderText()) + 12);
    spread = edit;
    addWidget(spread, 1);
    addWidget(new QLabel(QStringLiteral("BP"), box));
}
