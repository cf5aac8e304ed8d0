/*
 * Shows the state's filtered messages as rows whose records are positions in its full message
 * list. A filter change passes a fresh list of positions to setRecords, while a change to one
 * message only signals that message's row. The texts are not stored here: recordData reads them
 * from the state when asked.
 */
#include "email_list_model.h"

#include "mail/models/unified_mail_state.h"

namespace pelorin::mail {

// The base class identifies a record by the text made here, so position 12 has the id "12".
// followEmail has to build the same text to find a row.
EmailListModel::EmailListModel(UnifiedMailState *state, QObject *parent)
    : RecordListModel([](int emailIndex) { return QString::number(emailIndex); }, parent)
    , m_state(state)
{
    // A message's row changes only through emailChanged.
    setSame([](int, int) { return true; });
    setRecords(state->filteredEmails());
    connect(state, &UnifiedMailState::filterChanged, this, &EmailListModel::followFilter);
    connect(state, &UnifiedMailState::emailChanged, this, &EmailListModel::followEmail);
}

QVariant EmailListModel::recordData(const int &emailIndex, int role) const
{
    if (!m_state)
        return {};
    // emailIndex counts in the full message list, not in the filtered rows, and must lie inside
    // that list.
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
        // An unread message reads as "Unread", sender, subject, preview, time and "Account" with
        // its account, joined by commas; a read one starts at the sender.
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
    QHash<int, QByteArray> names = RecordListModel::roleNames();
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
    if (m_state)
        setRecords(m_state->filteredEmails());
}

void EmailListModel::followEmail(int emailIndex)
{
    const int row = rowOfId(QString::number(emailIndex));
    // A message that the filter hides has no row, so there is nothing to refresh.
    if (row < 0)
        return;
    const QModelIndex changed = index(row);
    // No roles are named, which tells views that any of the row's data may have changed.
    Q_EMIT dataChanged(changed, changed);
}

} // namespace pelorin::mail
