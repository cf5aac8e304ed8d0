#pragma once

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

namespace pelorin::drive {

enum class SyncStatus { synced, syncing, onlineOnly, conflict };

/// One file or folder of the drive. Items are told apart by id alone: equal items stay
/// separate, and only the one chosen moves.
struct DriveItem
{
    QString id;
    QString name;
    bool isFolder = false;
    QDateTime modified;
    /// Display text such as "2.0 GB", "750 KB", "0 MB".
    QString size;
    SyncStatus syncStatus = SyncStatus::synced;
    /// The picture: an icon name and its colour.
    QString icon;
    QColor iconColor;
    /// The key of the section that lists it: "home", "starred", "mycloud", "synced", "shared".
    QString category;

    /// The demonstration items, their times counted back from now, ids from the clock.
    static QList<DriveItem> demoItems(const QDateTime &now);
    /// A new id: milliseconds since the epoch as decimal text, bumped past taken ids.
    static QString newId(const QDateTime &now, const QSet<QString> &takenIds);
    /// A section title's category key; the empty text for any other title.
    static QString categoryFromTab(const QString &title);
    /// A byte count in megabytes with exactly two decimals and " MB".
    static QString megabytesText(qint64 bytes);
    /// The standard date-time text: "yyyy-MM-dd HH:mm:ss.zzz".
    static QString dateTimeText(const QDateTime &dateTime);

    static QString statusText(SyncStatus status);
    static QString statusIcon(SyncStatus status);
    static QColor statusColor(SyncStatus status);

    friend bool operator==(const DriveItem &, const DriveItem &) = default;
};

/// One run of the local-folder synchronisation.
struct SyncSession
{
    QString folderPath;
    double progress = 0;
    SyncStatus status = SyncStatus::syncing;
};

} // namespace pelorin::drive
