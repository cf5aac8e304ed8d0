/*
 * Keeps the inbox's lists and view choices and announces changes by signals that carry at most an
 * index; listeners read the new values back through the getters. Setters store first, then emit,
 * and stay silent when the value is unchanged, so a view may write a value back without starting a
 * loop. The shown list is not stored but worked out anew by each filteredEmails() call.
 */
#include "unified_mail_state.h"

#include "email_filter.h"
#include "mail_demo_data.h"

#include <algorithm>

namespace pelorin::mail {

UnifiedMailState::UnifiedMailState(QObject *parent)
    : UnifiedMailState(demoEmailAccounts(), demoEmails(), parent)
{}

UnifiedMailState::UnifiedMailState(QList<EmailAccount> accounts,
                                   QList<Email> emails,
                                   QObject *parent)
    : QObject(parent)
    , m_accounts(std::move(accounts))
    , m_emails(std::move(emails))
    , m_selectedAccount(unifiedAccountName())
{}

QString UnifiedMailState::selectedFolder() const
{
    // at() needs a valid index; this holds as the index starts at 0 and its setter rejects others.
    return mailFolderKeys().at(m_selectedFolderIndex);
}

void UnifiedMailState::setSelectedFolderIndex(int index)
{
    if (index < 0 || index >= mailFolderKeys().size() || index == m_selectedFolderIndex)
        return;
    m_selectedFolderIndex = index;
    Q_EMIT filterChanged();
}

void UnifiedMailState::setSearchQuery(const QString &query)
{
    if (query == m_searchQuery)
        return;
    m_searchQuery = query;
    Q_EMIT filterChanged();
}

void UnifiedMailState::setSelectedAccount(const QString &account)
{
    if (account == m_selectedAccount)
        return;
    m_selectedAccount = account;
    Q_EMIT filterChanged();
}

QStringList UnifiedMailState::accountFilterEntries() const
{
    // Entries are values: two accounts of one name (or one named "Unified") would otherwise
    // give the drop-down two entries it cannot tell apart.
    QStringList entries{unifiedAccountName()};
    for (const EmailAccount &account : m_accounts) {
        if (!entries.contains(account.name))
            entries.append(account.name);
    }
    return entries;
}

QList<int> UnifiedMailState::filteredEmails() const
{
    return mail::filteredEmails(m_emails, m_searchQuery, m_selectedAccount, selectedFolder());
}

const Email *UnifiedMailState::selectedEmail() const
{
    // Points into m_emails, so do not keep it: opening an unread message writes to the list, which
    // can move its elements if a copy shares them.
    return m_selectedEmail ? &m_emails.at(*m_selectedEmail) : nullptr;
}

void UnifiedMailState::openEmailDetail(int emailIndex)
{
    if (emailIndex < 0 || emailIndex >= m_emails.size())
        return;
    Email &email = m_emails[emailIndex];
    if (email.isUnread) {
        email.isUnread = false;
        // Sent before the selection moves, so a listener still sees the former selectedEmail()
        // here.
        Q_EMIT emailChanged(emailIndex);
    }
    // An empty optional differs from any index, so the first message opened is announced too.
    if (m_selectedEmail != emailIndex) {
        m_selectedEmail = emailIndex;
        Q_EMIT selectedEmailChanged();
    }
}

double UnifiedMailState::clampListWidth(double width)
{
    return std::clamp(width, minListWidth, maxListWidth);
}

void UnifiedMailState::resizeListBy(double delta)
{
    // From 320, a delta of 250 gives 570, kept at 500; a further 30 gives 500 again and emits
    // nothing.
    const double width = clampListWidth(m_listWidth + delta);
    if (width == m_listWidth)
        return;
    m_listWidth = width;
    Q_EMIT listWidthChanged();
}

void UnifiedMailState::addAccount(const EmailAccount &account)
{
    const int row = int(m_accounts.size());
    Q_EMIT accountAboutToBeInserted(row);
    m_accounts.append(account);
    Q_EMIT accountInserted(row);
}

void UnifiedMailState::removeAccount(int row)
{
    if (row < 0 || row >= m_accounts.size())
        return;
    Q_EMIT accountAboutToBeRemoved(row);
    m_accounts.removeAt(row);
    Q_EMIT accountRemoved(row);
    // Runs after accountRemoved(), when listeners have already dropped the row. Another account of
    // the same name keeps the filter as it is.
    if (m_selectedAccount != unifiedAccountName()
        && !accountFilterEntries().contains(m_selectedAccount)) {
        setSelectedAccount(unifiedAccountName());
    }
}

} // namespace pelorin::mail
