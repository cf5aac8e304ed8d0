#pragma once

#include <QModelIndex>
#include <QString>

#include <functional>

class QListView;
class QTableView;

namespace pelorin::global {

/// What screen readers see of a painted list or table: Qt's own interface of the view (its
/// children in the numbering of the view's own events, their names, roles, states and actions,
/// one object an item until the item goes), with what the kit changes on top of it.
namespace AccessibleItemViews {

/// The name of a row as its delegate draws it.
using RowName = std::function<QString(const QModelIndex &index)>;

/// view reads as one item per row, its model column's, named by name, or else by the model's
/// accessible text there (its display text when it has none), however many columns the model
/// holds.
void markRowList(QListView *view, RowName name = {});

/// table reads as Qt reads it (the corner, the column headers, then each row's header and
/// cells); where an editor widget is open on a cell, that widget is the table's child in the
/// cell's place while it shows.
void markTable(QTableView *table);

/// Every list and table of the application reads so: an item reads focused only while its view
/// has the keyboard (Qt's own reads focused whenever it is current), a focused control laid
/// over the rows comes after the items, and a column header says its sort and presses as a
/// click on it does.
void install();

/// Lists and tables whose interface is made from now on read as Qt's own (the views marked
/// too), until install(); a test compares the two on twin views.
void uninstall();

} // namespace AccessibleItemViews

} // namespace pelorin::global
