#pragma once

#include <QAbstractListModel>
#include <QPointer>

namespace pelorin::mail {

class UnifiedMailState;

/// The connected accounts of the inbox state, one row each, in list order.
class AccountListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role {
        NameRole = Qt::UserRole + 1,
        EmailRole,
    };

    explicit AccountListModel(UnifiedMailState *state, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QPointer<UnifiedMailState> m_state;
};

} // namespace pelorin::mail
