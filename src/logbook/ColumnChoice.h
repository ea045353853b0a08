// The optional columns of the log view: which grid columns each item of the "Columns visible"
// menu shows or hides, the width a shown column gets, and the visibility switch it keeps.
#pragma once

#include <QList>
#include <QString>

namespace qeb {

struct SharedState;

struct ColumnWidth {
    int column = 0;
    int width = 0; // when shown; hidden columns get 0
    bool operator==(const ColumnWidth&) const = default;
};

struct ColumnItem {
    QString objectName; // of the menu item
    QString caption;
    QList<ColumnWidth> columns;
    bool SharedState::*flag = nullptr; // the visibility switch the item keeps, if any
};

// The items in menu order ("Points" included: it has no column and stays hidden).
QList<ColumnItem> columnItems(const SharedState& st);

// The order in which the column pass clicks the items (object names).
const QStringList& columnPassOrder();

// Applies an item's tick: sets its switch and returns the widths its columns get (0 = hidden).
QList<ColumnWidth> applyColumnItem(const ColumnItem& item, bool checked, SharedState& st);

// The ticks after "Default": every item ticked except "Comments" and "Frequency", so that the
// column pass after it shows, of the optional columns, only those two.
bool defaultColumnTick(const QString& objectName);

} // namespace qeb
