#include "email_list_model.h"

#include "mail/models/unified_mail_state.h"

namespace pelorin::mail {

EmailListModel::EmailListModel(UnifiedMailState *state, QObject *parent)
    : QAbstractListModel(parent)
    , m_state(state)
    , m_rows(state->filteredEmails())
{
    connect(state, &UnifiedMailState::filterChanged, this, &EmailListModel::followFilter);
    connect(state, &UnifiedMailState::emailChanged, this, &EmailListModel::followEmail);
}

int EmailListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant EmailListModel::data(const QModelIndex &index, int role) const
{
    if (!m_state || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const int emailIndex = m_rows.at(index.row());
    const Email &email = m_state->emails().at(emailIndex);
    switch (role) {
    case Qt::DisplayRole:
    case SubjectRole:
        return email.subject;
    case SenderRole:
        return email.sender;
    case PreviewRole:
        return email.preview;
    case TimeRole:
        return email.time;
    case AccountRole:
        return email.account;
    case IsUnreadRole:
        return email.isUnread;
    case IsStarredRole:
        return email.isStarred;
    case EmailIndexRole:
        return emailIndex;
    case Qt::AccessibleTextRole: {
        // The painted dot and tag must be heard too.
        QStringList parts;
        if (email.isUnread)
            parts << QStringLiteral("Unread");
        parts << email.sender << email.subject << email.preview << email.time
              << QStringLiteral("Account ") + email.account;
        return parts.join(QStringLiteral(", "));
    }
    case Qt::ToolTipRole:
        return email.subject;
    default:
        return {};
    }
}

QHash<int, QByteArray> EmailListModel::roleNames() const
{
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(SenderRole, "sender");
    names.insert(SubjectRole, "subject");
    names.insert(PreviewRole, "preview");
    names.insert(TimeRole, "time");
    names.insert(AccountRole, "account");
    names.insert(IsUnreadRole, "isUnread");
    names.insert(IsStarredRole, "isStarred");
    names.insert(EmailIndexRole, "emailIndex");
    return names;
}

void EmailListModel::followFilter()
{
    if (!m_state)
        return;
    // Old and new rows are both ascending positions in the same message list, so the change is
    // some removals followed by some insertions, each at a known row.
    const QList<int> wanted = m_state->filteredEmails();
    for (int row = int(m_rows.size()) - 1; row >= 0; --row) {
        if (!wanted.contains(m_rows.at(row))) {
            beginRemoveRows({}, row, row);
            m_rows.removeAt(row);
            endRemoveRows();
        }
    }
    for (int row = 0; row < wanted.size(); ++row) {
        if (row < m_rows.size() && m_rows.at(row) == wanted.at(row))
            continue;
        beginInsertRows({}, row, row);
        m_rows.insert(row, wanted.at(row));
        endInsertRows();
    }
}

void EmailListModel::followEmail(int emailIndex)
{
    const qsizetype row = m_rows.indexOf(emailIndex);
    if (row < 0)
        return;
    const QModelIndex changed = index(int(row));
    Q_EMIT dataChanged(changed, changed);
}

} // namespace pelorin::mail
