/*
 * Turns one membership item from the backend's JSON into the plain values the switcher and the
 * deletion notice show. fromMembership drives the work: it takes the nested "corvale" object,
 * fills each field with a fallback for absent or mistyped data, and leaves initials, picture
 * address and role to the static helpers. The helpers keep no state. daysLeft stands apart,
 * because its result depends on the moment the caller passes in.
 */
#include "corvale_entry.h"

#include "platform/date_format/iso8601.h"
#include "platform/json/json_text.h"

#include <QJsonArray>

#include <algorithm>

namespace pelorin::shell {

namespace {

QString textOf(const QJsonValue &value)
{
    if (value.isUndefined() || value.isNull())
        return {};
    return platform::textOfValue(value);
}

} // namespace

QString CorvaleEntry::initialsOf(const QString &name)
{
    QString initials = name.left(2).toUpper();
    while (initials.size() < 2)
        initials += QLatin1Char('?');
    return initials;
}

QString CorvaleEntry::getUserRoleInCorvale(const QJsonObject &corvale, const QString &userId)
{
    // Must come before the search: a member without an id reads as empty text, which would match
    // an empty userId and hand over that member's role.
    if (userId.isEmpty())
        return QStringLiteral("member");
    const QJsonArray members = corvale.value(QStringLiteral("members")).toArray();
    for (const QJsonValue &member : members) {
        const QJsonObject object = member.toObject();
        const QJsonValue id =
            object.value(QStringLiteral("user")).toObject().value(QStringLiteral("id"));
        // Ids are compared as text, and the first match decides; later entries with the same id
        // are not looked at.
        if (textOf(id) != userId)
            continue;
        const QJsonValue role = object.value(QStringLiteral("role"));
        if (role.isUndefined() || role.isNull())
            return QStringLiteral("member");
        return textOf(role);
    }
    return QStringLiteral("member");
}

QUrl CorvaleEntry::resolvePicture(const QString &address, const QString &baseUrl)
{
    if (address.isEmpty())
        return {};
    const QUrl reference(address);
    const auto isWeb = [](const QUrl &url) {
        return (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
               && !url.host().isEmpty();
    };
    if (isWeb(reference))
        return reference;
    // Only a reference without a scheme of its own is resolved: "file:" or "data:" never is.
    if (!reference.isValid() || !reference.scheme().isEmpty())
        return {};
    // The path is appended to the base address as it stands, so the base's own path stays:
    // "https://h/api" and "/media/x.png" give "https://h/api/media/x.png".
    const QUrl resolved(baseUrl + address, QUrl::StrictMode);
    return resolved.isValid() && isWeb(resolved) ? resolved : QUrl();
}

int CorvaleEntry::daysLeft(const std::optional<QDateTime> &deletedAt, const QDateTime &now)
{
    if (!deletedAt)
        return 30;
    // Integer division drops the part day: 71 hours are 255600000 ms, which gives 2 elapsed days
    // and 28 left. The clamp turns a deletedAt later than now into 30, and anything past 30 days
    // into 0.
    const qint64 elapsedDays = deletedAt->msecsTo(now) / 86400000;
    return int(std::clamp<qint64>(30 - elapsedDays, 0, 30));
}

CorvaleEntry
CorvaleEntry::fromMembership(const QJsonObject &item, const QString &userId, const QString &baseUrl)
{
    const QJsonObject corvale = item.value(QStringLiteral("corvale")).toObject();
    CorvaleEntry entry;
    entry.id = textOf(corvale.value(QStringLiteral("id")));
    const QJsonValue name = corvale.value(QStringLiteral("name"));
    entry.name = name.isString() ? name.toString() : QStringLiteral("NA");
    entry.initials = initialsOf(entry.name);
    const QJsonValue logo = corvale.value(QStringLiteral("logo"));
    if (logo.isString())
        entry.logoUrl = resolvePicture(logo.toString(), baseUrl);
    // Only the JSON value true counts; 1, "true" or a missing key leave the entry undeleted.
    entry.isDeleted = corvale.value(QStringLiteral("is_deleted")) == QJsonValue(true);
    const QJsonValue deletedAt = corvale.value(QStringLiteral("deleted_at"));
    if (deletedAt.isString()) {
        // An unreadable time counts as none: no date line and the full 30 days.
        const std::optional<QDateTime> parsed =
            platform::Iso8601::parse(deletedAt.toString(), platform::Iso8601::ToLocal);
        if (parsed && parsed->isValid()) {
            // Time and text are set together, so the text is filled whenever deletedAt holds a
            // value.
            entry.deletedAt = parsed;
            entry.deletedDateText = parsed->toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        }
    }
    const QJsonValue deletedBy = corvale.value(QStringLiteral("deleted_by_email"));
    entry.deletedBy = deletedBy.isString() ? deletedBy.toString() : QStringLiteral("an admin");
    entry.isAdmin = getUserRoleInCorvale(corvale, userId) == QLatin1String("admin");
    return entry;
}

} // namespace pelorin::shell
