#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QUrl>

#include <optional>

namespace pelorin::shell {

/// What the Corvale switcher shows of one membership item.
struct CorvaleEntry
{
    QString id;
    /// The name, or "NA" when absent; also the tooltip.
    QString name;
    QString initials;
    /// The picture to load; empty without a usable logo.
    QUrl logoUrl;
    bool isDeleted = false;
    /// When the deletion was asked for, in local time; none when absent or unreadable.
    std::optional<QDateTime> deletedAt;
    /// "yyyy-MM-dd HH:mm:ss" of deletedAt, or the empty text.
    QString deletedDateText;
    /// Who asked for the deletion, or "an admin".
    QString deletedBy;
    bool isAdmin = false;

    /// Reads the item's "corvale" object; userId is the stored "userId" (empty when none).
    static CorvaleEntry
    fromMembership(const QJsonObject &item, const QString &userId, const QString &baseUrl);
    /// The first two characters of name upper-cased, padded with "?" to two.
    static QString initialsOf(const QString &name);
    /// The role of userId among the Corvale's "members"; "member" when none matches.
    static QString getUserRoleInCorvale(const QJsonObject &corvale, const QString &userId);
    /// A picture address from the backend as an address to load: an absolute http(s) address
    /// unchanged; a text without a scheme appended to baseUrl as it stands. Empty for an empty
    /// text, another scheme or a result that is not http(s).
    static QUrl resolvePicture(const QString &address, const QString &baseUrl);
    /// 30 minus the whole days since deletedAt, held between 0 and 30; 30 without a time.
    static int daysLeft(const std::optional<QDateTime> &deletedAt, const QDateTime &now);
};

} // namespace pelorin::shell
