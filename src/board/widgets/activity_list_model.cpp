/*
 * Turns a board's activities into list rows and derives their texts on demand. setActivities
 * stamps each object with its position, which the base model uses as the record's key, and stores
 * the time that ages are measured from. recordData then builds the texts from the object and that
 * time, so setNow can age the rows without replacing them.
 */
#include "activity_list_model.h"

#include <QJsonValue>

namespace pelorin::board {

namespace {

// The leading control character keeps this key apart from the ordinary field names of an activity.
const QString rowKey = QStringLiteral("\x01row");

// A missing field and one of another type both give an empty text, so callers test only for
// emptiness.
QString textOf(const QJsonObject &json, const QString &key)
{
    const QJsonValue value = json.value(key);
    return value.isString() ? value.toString() : QString();
}

} // namespace

ActivityListModel::ActivityListModel(QObject *parent)
    // Activities carry no id: their place in the list is theirs.
    : RecordListModel([](const QJsonObject &json) { return textOf(json, rowKey); }, parent)
{}

void ActivityListModel::setActivities(const QList<QJsonObject> &activities, const QDateTime &now)
{
    // Set before the records, so a view that reads the rows during setRecords already gets ages
    // against the new time.
    m_now = now;
    QList<QJsonObject> rows;
    rows.reserve(activities.size());
    for (int i = 0; i < activities.size(); ++i) {
        QJsonObject row = activities.at(i);
        // Stored as text because the key function reads it through textOf, which gives an empty
        // text for a number.
        row.insert(rowKey, QString::number(i));
        rows.append(row);
    }
    setRecords(rows);
}

void ActivityListModel::setNow(const QDateTime &now)
{
    m_now = now;
    // Without rows there is no last index to name. The display and accessible texts are announced
    // too because they contain the time.
    if (rowCount() > 0)
        Q_EMIT dataChanged(
            index(0), index(rowCount() - 1), {TimeRole, Qt::DisplayRole, Qt::AccessibleTextRole});
}

QString ActivityListModel::timeAgoString(const QString &timestamp, const QDateTime &now)
{
    const QDateTime when = QDateTime::fromString(timestamp, Qt::ISODateWithMs);
    if (!when.isValid())
        return {};
    // Whole units, rounded down: 119 seconds give "1 min ago", 90 minutes "1h ago" and 47 hours
    // "1d ago". A timestamp later than now gives zero or less and reads "Just now".
    const qint64 minutes = when.secsTo(now) / 60;
    if (minutes < 1)
        return QStringLiteral("Just now");
    if (minutes < 60)
        return QString::number(minutes) + QStringLiteral(" min ago");
    const qint64 hours = minutes / 60;
    if (hours < 24)
        return QString::number(hours) + QStringLiteral("h ago");
    return QString::number(hours / 24) + QStringLiteral("d ago");
}

QString ActivityListModel::userText(const QJsonObject &activity)
{
    const QJsonObject user = activity.value(QStringLiteral("user")).toObject();
    const QString name = textOf(user, QStringLiteral("full_name"));
    if (!name.isEmpty())
        return name;
    const QString email = textOf(user, QStringLiteral("email"));
    return email.isEmpty() ? QStringLiteral("Unknown User") : email;
}

QVariant ActivityListModel::recordData(const QJsonObject &activity, int role) const
{
    switch (role) {
    case DetailsRole:
        return textOf(activity, QStringLiteral("details"));
    case UserRole:
        return userText(activity);
    case TimeRole:
        return timeAgoString(textOf(activity, QStringLiteral("timestamp")), m_now);
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: {
        QStringList parts{textOf(activity, QStringLiteral("details")), userText(activity)};
        const QString time = timeAgoString(textOf(activity, QStringLiteral("timestamp")), m_now);
        // An unreadable timestamp is left out, so the text does not end in a stray comma.
        if (!time.isEmpty())
            parts.append(time);
        return parts.join(QStringLiteral(", "));
    }
    default:
        return {};
    }
}

} // namespace pelorin::board
