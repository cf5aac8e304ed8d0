#pragma once

#include "board/widgets/facet_option.h"

#include <QAbstractListModel>
#include <QStringList>

namespace pelorin::board {

/// The check-box rows of a facet's panel: the options whose name holds the search text, each
/// ticked when its id is chosen. Ticking a row reports it through toggled(); the owner decides
/// the new choice and hands it back with setChosen.
class FacetOptionModel : public QAbstractListModel
{
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

    /// Shows every option of options whose name, lower-cased, holds search lower-cased.
    void setOptions(const FacetOptions &options, const QString &search);
    /// Which ids are ticked.
    void setChosen(const QStringList &ids);
    const FacetOptions &shown() const { return m_shown; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

Q_SIGNALS:
    /// The user ticked (true) or unticked (false) the option with this id.
    void toggled(const QString &id, bool ticked);

private:
    FacetOptions m_shown;
    QStringList m_chosen;
};

} // namespace pelorin::board
