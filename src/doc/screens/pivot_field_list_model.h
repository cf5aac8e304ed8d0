#pragma once

#include <QAbstractListModel>
#include <QStringList>

namespace pelorin::doc {

/// The field lines of the pivot dialog: one unticked checkbox per data column that stays
/// unticked.
class PivotFieldListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit PivotFieldListModel(QStringList fields, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    /// Refuses every change: ticking has no effect.
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

private:
    QStringList m_fields;
};

} // namespace pelorin::doc
