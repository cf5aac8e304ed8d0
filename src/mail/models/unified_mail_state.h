#pragma once

#include "email.h"
#include "email_account.h"

#include <QList>
#include <QObject>
#include <QStringList>

#include <optional>

namespace pelorin::mail {

/// The unified inbox's state, seeded with the demonstration data and discarded with its
/// screen: accounts, messages, the folder, account and search filter, the selected message and
/// the width of the wide layout's list pane. Nothing is fetched, sent or stored.
class UnifiedMailState : public QObject
{
    Q_OBJECT

public:
    static constexpr double initialListWidth = 320;
    static constexpr double minListWidth = 200;
    static constexpr double maxListWidth = 500;

    /// A state seeded with the demonstration accounts and messages.
    explicit UnifiedMailState(QObject *parent = nullptr);
    /// A state over the given accounts and messages.
    UnifiedMailState(QList<EmailAccount> accounts, QList<Email> emails, QObject *parent = nullptr);

    const QList<EmailAccount> &accounts() const { return m_accounts; }
    const QList<Email> &emails() const { return m_emails; }

    /// Index of the selected folder in mailFolderKeys().
    int selectedFolderIndex() const { return m_selectedFolderIndex; }
    /// Key of the selected folder ("inbox" .. "starred").
    QString selectedFolder() const;
    /// Selects the folder at index (ignored when out of range).
    void setSelectedFolderIndex(int index);

    /// The search text as typed.
    QString searchQuery() const { return m_searchQuery; }
    /// Stores the search text untrimmed.
    void setSearchQuery(const QString &query);

    /// The account filter's value: "Unified" or an account name.
    QString selectedAccount() const { return m_selectedAccount; }
    /// Sets the account filter's value.
    void setSelectedAccount(const QString &account);
    /// The account filter's entries: "Unified", then each distinct account name in list order.
    QStringList accountFilterEntries() const;

    /// Positions in emails() of the messages the list shows, by filteredEmails().
    QList<int> filteredEmails() const;

    /// Position in emails() of the message shown in the detail pane, if any. It stays selected
    /// when the filter changes, even when the list no longer shows it.
    std::optional<int> selectedEmailIndex() const { return m_selectedEmail; }
    /// The selected message, or null.
    const Email *selectedEmail() const;
    /// Marks the message at emailIndex read and selects it (a tap in the wide layout).
    void openEmailDetail(int emailIndex);

    /// Width of the wide layout's list pane.
    double listWidth() const { return m_listWidth; }
    /// Adds delta to the list pane's width, then keeps it within 200..500.
    void resizeListBy(double delta);
    /// The width kept within 200..500.
    static double clampListWidth(double width);

    /// Appends account to the account list.
    void addAccount(const EmailAccount &account);
    /// Removes the account at row; its messages stay. When no account keeps the filtered
    /// name, the account filter returns to "Unified".
    void removeAccount(int row);

Q_SIGNALS:
    /// The folder, the search text or the account filter changed.
    void filterChanged();
    /// The message at emailIndex changed (its unread mark).
    void emailChanged(int emailIndex);
    void selectedEmailChanged();
    void listWidthChanged();
    void accountAboutToBeInserted(int row);
    void accountInserted(int row);
    void accountAboutToBeRemoved(int row);
    void accountRemoved(int row);

private:
    QList<EmailAccount> m_accounts;
    QList<Email> m_emails;
    int m_selectedFolderIndex = 0;
    QString m_searchQuery;
    QString m_selectedAccount;
    std::optional<int> m_selectedEmail;
    double m_listWidth = initialListWidth;
};

} // namespace pelorin::mail
