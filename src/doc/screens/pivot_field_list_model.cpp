/*
 * Serves a fixed list of names as checkable lines that hold no tick state. The flags let a view
 * offer the tick, and setData then turns it down, so several views can share one model.
 */
#include "doc/screens/pivot_field_list_model.h"

namespace pelorin::doc {

PivotFieldListModel::PivotFieldListModel(QStringList fields, QObject *parent)
    : QAbstractListModel(parent)
    , m_fields(std::move(fields))
{}

int PivotFieldListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: an entry has no children, so a valid parent counts none.
    return parent.isValid() ? 0 : int(m_fields.size());
}

QVariant PivotFieldListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_fields.size())
        return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return m_fields[index.row()];
    if (role == Qt::CheckStateRole)
        return Qt::Unchecked;
    return {};
}

Qt::ItemFlags PivotFieldListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable;
}

bool PivotFieldListModel::setData(const QModelIndex &, const QVariant &, int)
{
    return false;
}

} // namespace pelorin::doc
