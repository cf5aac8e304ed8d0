#pragma once

#include <QModelIndex>
#include <QString>

#include <functional>

class QListView;
class QTableView;

namespace pelorin::global {

/// What screen readers see of a painted list or table: what it shows, not the whole of its
/// model.
namespace AccessibleItemViews {

/// The name of a row as its delegate draws it.
using RowName = std::function<QString(const QModelIndex &index)>;

/// view reads as one item per row, its model column's, named by name, or else by the model's
/// accessible text there (its display text when it has none), however many columns the model
/// holds.
void markRowList(QListView *view, RowName name = {});

/// table reads as the headers of its shown columns, then row by row the cells of those columns;
/// where an editor widget is open on a cell, that widget is the table's child in the cell's
/// place while it shows.
void markTable(QTableView *table);

/// Every list and table of the application reads so (a row or cell reads focused only while
/// its view has the keyboard; Qt's own cell reads focused whenever it is current), its rows
/// named by the model's accessible or display text unless markRowList names them.
void install();

} // namespace AccessibleItemViews

} // namespace pelorin::global
