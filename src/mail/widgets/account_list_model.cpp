/*
 * Presents the state's accounts as a flat list model without keeping a copy. rowCount and data
 * read the state's list at each call, and the state's paired signals before and after a change
 * become the begin and end calls Qt requires around it.
 */
#include "account_list_model.h"

#include "mail/models/unified_mail_state.h"

namespace pelorin::mail {

AccountListModel::AccountListModel(UnifiedMailState *state, QObject *parent)
    : QAbstractListModel(parent)
    , m_state(state)
{
    // The state must emit this while its list is still unchanged and accountInserted once the row
    // is in, because views may read the model at either moment. Removal follows the same order.
    connect(state, &UnifiedMailState::accountAboutToBeInserted, this, [this](int row) {
        beginInsertRows({}, row, row);
    });
    connect(state, &UnifiedMailState::accountInserted, this, [this] { endInsertRows(); });
    connect(state, &UnifiedMailState::accountAboutToBeRemoved, this, [this](int row) {
        beginRemoveRows({}, row, row);
    });
    connect(state, &UnifiedMailState::accountRemoved, this, [this] { endRemoveRows(); });
}

int AccountListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_state ? 0 : int(m_state->accounts().size());
}

QVariant AccountListModel::data(const QModelIndex &index, int role) const
{
    // The guarded pointer turns null when the state is destroyed. checkIndex turns away rows
    // outside the list before at() is reached.
    if (!m_state || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const EmailAccount &account = m_state->accounts().at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case NameRole:
        return account.name;
    case EmailRole:
        return account.email;
    case Qt::AccessibleTextRole:
        return account.name + QStringLiteral(", ") + account.email;
    case Qt::AccessibleDescriptionRole:
        return QStringLiteral("Tab reaches Remove; Delete removes this account");
    default:
        return {};
    }
}

QHash<int, QByteArray> AccountListModel::roleNames() const
{
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(NameRole, "name");
    names.insert(EmailRole, "email");
    return names;
}

} // namespace pelorin::mail
