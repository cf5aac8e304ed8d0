/*
 * Builds the drive's sample items and turns ids, section titles, sizes, times and sync states into
 * the texts and colours the drive shows. demoItems() draws its ids from newId() and records each
 * before asking for the next, while the three status functions read one table in lookOf(). Nothing
 * here keeps state between calls.
 */
#include "drive/models/drive_item.h"

namespace pelorin::drive {

namespace {

// The colours the drive names.
constexpr QRgb kBlueAccent = 0xFF448AFF;
constexpr QRgb kAmber = 0xFFFFC107;
constexpr QRgb kGreen = 0xFF4CAF50;
constexpr QRgb kOrange = 0xFFFF9800;
constexpr QRgb kRed = 0xFFF44336;

} // namespace

QList<DriveItem> DriveItem::demoItems(const QDateTime &now)
{
    struct Seed
    {
        const char *name;
        bool isFolder;
        // Subtracted from now, so the items look equally recent whenever the demo starts.
        qint64 secondsAgo;
        const char *size;
        SyncStatus status;
        const char *icon;
        QRgb color;
        const char *category;
        // The demo shows some entries more than once, each with its own id.
        int copies = 1;
    };
    constexpr qint64 hour = 3600;
    constexpr qint64 day = 24 * hour;
    // Eight seeds give ten items, since the starred folder asks for three copies. A category must
    // match a key from categoryFromTab(), or the item appears in no section.
    const Seed seeds[] = {
        {"Work Projects",
         true,
         3 * hour,
         "2.0 GB",
         SyncStatus::synced,
         "folder",
         kBlueAccent,
         "home"},
        {"Meeting Notes.docx",
         false,
         4 * hour,
         "1.2 MB",
         SyncStatus::synced,
         "file",
         kBlueAccent,
         "home"},
        {"Starred Presentation.pptx",
         false,
         day,
         "8.2 MB",
         SyncStatus::synced,
         "file-presentation-box",
         kAmber,
         "starred"},
        {"Starred Folder",
         true,
         2 * day,
         "1.0 GB",
         SyncStatus::synced,
         "folder",
         kAmber,
         "starred",
         3},
        {"My Cloud Doc.docx",
         false,
         3 * day,
         "750 KB",
         SyncStatus::synced,
         "file",
         kBlueAccent,
         "mycloud"},
        {"My Cloud Folder",
         true,
         4 * day,
         "3.2 GB",
         SyncStatus::synced,
         "folder",
         kBlueAccent,
         "mycloud"},
        {"Synced Document.pdf",
         false,
         5 * hour,
         "2.5 MB",
         SyncStatus::synced,
         "file-pdf-box",
         kBlueAccent,
         "synced"},
        {"Shared Plan.xlsx",
         false,
         6 * hour,
         "1.5 MB",
         SyncStatus::onlineOnly,
         "grid",
         kGreen,
         "shared"},
    };
    QList<DriveItem> items;
    QSet<QString> taken;
    for (const Seed &seed : seeds) {
        for (int copy = 0; copy < seed.copies; ++copy) {
            DriveItem item{newId(now, taken),
                           QString::fromUtf8(seed.name),
                           seed.isFolder,
                           now.addSecs(-seed.secondsAgo),
                           QString::fromUtf8(seed.size),
                           seed.status,
                           QString::fromUtf8(seed.icon),
                           QColor::fromRgba(seed.color),
                           QString::fromUtf8(seed.category)};
            // Every item is made from the same now, so without this the ids would collide: if now
            // is 5000 ms, the ten items get 5000 to 5009.
            taken.insert(item.id);
            items.append(item);
        }
    }
    return items;
}

QString DriveItem::newId(const QDateTime &now, const QSet<QString> &takenIds)
{
    // Counts upward from the clock until an id is free: with 5000 and 5001 taken at 5000 ms, the
    // result is 5002. The caller must add the result to its set before asking again with the same
    // time.
    qint64 id = now.toMSecsSinceEpoch();
    while (takenIds.contains(QString::number(id)))
        ++id;
    return QString::number(id);
}

QString DriveItem::categoryFromTab(const QString &title)
{
    if (title == u"Home")
        return QStringLiteral("home");
    if (title == u"Starred")
        return QStringLiteral("starred");
    if (title == u"My Cloud")
        return QStringLiteral("mycloud");
    if (title == u"Synced")
        return QStringLiteral("synced");
    if (title == u"Shared With Me")
        return QStringLiteral("shared");
    // "Bin" also ends here; the module lists it from its own bin rather than by category.
    return {};
}

QString DriveItem::megabytesText(qint64 bytes)
{
    // 1048576 is 1024 * 1024, so 1572864 bytes read "1.50 MB" and 500 bytes read "0.00 MB".
    return QString::number(double(bytes) / 1048576.0, 'f', 2) + QStringLiteral(" MB");
}

QString DriveItem::dateTimeText(const QDateTime &dateTime)
{
    return dateTime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

namespace {

struct StatusLook
{
    const char *text;
    const char *icon;
    QRgb color;
};

// The one place where a status gets its text, icon and colour, so the three stay matched. conflict
// leaves the switch and shares the final return with any value outside the enumeration.
StatusLook lookOf(SyncStatus status)
{
    switch (status) {
    case SyncStatus::synced:
        return {"Synced", "check-circle", kGreen};
    case SyncStatus::syncing:
        return {"Syncing...", "sync", kBlueAccent};
    case SyncStatus::onlineOnly:
        return {"Online Only", "cloud", kOrange};
    case SyncStatus::conflict:
        break;
    }
    return {"Conflict!", "alert-circle", kRed};
}

} // namespace

QString DriveItem::statusText(SyncStatus status)
{
    return QString::fromLatin1(lookOf(status).text);
}

QString DriveItem::statusIcon(SyncStatus status)
{
    return QString::fromLatin1(lookOf(status).icon);
}

QColor DriveItem::statusColor(SyncStatus status)
{
    return QColor::fromRgba(lookOf(status).color);
}

} // namespace pelorin::drive
