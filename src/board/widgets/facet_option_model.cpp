/*
 * Holds the filtered options and the ticked ids separately, so an id stays chosen while the search
 * hides its row. A tick goes out through toggled() and shows once the owner passes the new ids to
 * setChosen.
 */
#include "facet_option_model.h"

namespace pelorin::board {

void FacetOptionModel::setOptions(const FacetOptions &options, const QString &search)
{
    const QString needle = search.toLower();
    FacetOptions shown;
    for (const FacetOption &option : options) {
        if (option.name.toLower().contains(needle))
            shown.append(option);
    }
    // A reset makes attached views drop their current index and selection, so it is skipped when
    // the search leaves the same rows.
    if (shown == m_shown)
        return;
    beginResetModel();
    m_shown = std::move(shown);
    endResetModel();
}

void FacetOptionModel::setChosen(const QStringList &ids)
{
    m_chosen = ids;
    // Any row may have changed, so all are reported; with no rows there is no valid index range to
    // send.
    if (!m_shown.isEmpty())
        emit dataChanged(index(0), index(int(m_shown.size()) - 1), {Qt::CheckStateRole});
}

int FacetOptionModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_shown.size());
}

QVariant FacetOptionModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_shown.size())
        return {};
    const FacetOption &option = m_shown.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return option.name;
    case Qt::CheckStateRole:
        return m_chosen.contains(option.id) ? Qt::Checked : Qt::Unchecked;
    default:
        return {};
    }
}

bool FacetOptionModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::CheckStateRole || !index.isValid() || index.row() >= m_shown.size())
        return false;
    // m_chosen is left alone here, so data() returns the old state until setChosen runs.
    emit toggled(m_shown.at(index.row()).id,
                 value.value<Qt::CheckState>() == Qt::Checked || value.toInt() == Qt::Checked);
    return true;
}

Qt::ItemFlags FacetOptionModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsUserCheckable;
}

} // namespace pelorin::board
