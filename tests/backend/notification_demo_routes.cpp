/*
 * Keeps a small list of notifications in memory and answers the calls that read it and mark
 * entries as read. The list is built once per install call, and the three handlers share it
 * through one pointer, so a change made by a POST shows up in the next GET. Entries are changed in
 * place and never added or removed, which keeps their ids and order stable.
 */
#include "tests/backend/notification_demo_routes.h"

#include "tests/backend/demo_data.h"

#include <QJsonArray>
#include <QJsonObject>

#include <memory>

namespace pelorin::testing {

namespace {

// Builds one entry in the JSON shape the list call returns. The target id is derived from the
// entry's own id: "6b1e0f2a-0001" gives "6b1e0f2a-0001-target".
QJsonObject notification(const QString &id,
                         const QString &actor,
                         const QString &verb,
                         const QString &target,
                         const QString &targetType,
                         bool read)
{
    return QJsonObject{{QStringLiteral("id"), id},
                       {QStringLiteral("actor"), actor},
                       {QStringLiteral("verb"), verb},
                       {QStringLiteral("target"), target},
                       {QStringLiteral("target_ct"), targetType},
                       {QStringLiteral("target_id"), id + QStringLiteral("-target")},
                       {QStringLiteral("read"), read}};
}

// The starting state has three unread entries and one already read, so both states are there
// before any call marks something.
QJsonArray initialNotifications()
{
    return QJsonArray{
        notification(QStringLiteral("6b1e0f2a-0001"),
                     QStringLiteral("Maya Lindqvist"),
                     QStringLiteral("commented on"),
                     QStringLiteral("Homepage redesign"),
                     QStringLiteral("task"),
                     false),
        notification(QStringLiteral("6b1e0f2a-0002"),
                     QStringLiteral("Tomas Okafor"),
                     QStringLiteral("added you to"),
                     QStringLiteral("Q3 Launch board"),
                     QStringLiteral("board"),
                     false),
        notification(QStringLiteral("6b1e0f2a-0003"),
                     QStringLiteral("Pelorin"),
                     QStringLiteral("reminds you that a task is due"),
                     QStringLiteral("Prepare release notes"),
                     QStringLiteral("task"),
                     false),
        notification(QStringLiteral("6b1e0f2a-0004"),
                     QStringLiteral("Ines Duarte"),
                     QStringLiteral("mentioned you in"),
                     QStringLiteral("#general"),
                     QStringLiteral("channel"),
                     true),
    };
}

} // namespace

void installNotificationDemoRoutes(DemoData &demo)
{
    // The handlers are kept and run after this function has returned, so each captures the shared
    // pointer by value. Capturing a local array by reference would leave them with a dangling one.
    auto items = std::make_shared<QJsonArray>(initialNotifications());
    const QString listPath = QStringLiteral("/notification/notifications/");
    demo.onAuthorized(QStringLiteral("GET"), listPath, [items](const RecordedRequest &request) {
        // Only the demo Corvale has notifications; a request without one gets them too.
        if (request.hasQueryItem(QStringLiteral("corvale"))
            && request.queryValue(QStringLiteral("corvale")) != DemoData::demoCorvaleId) {
            // Another Corvale gets an empty list with status 200, not an error.
            return Reply::json(200, QJsonArray{});
        }
        return Reply::json(200, *items);
    });
    demo.onAuthorized(QStringLiteral("POST"),
                      listPath + QStringLiteral(":id/mark_read/"),
                      [items](const RecordedRequest &request) {
                          const QString id = request.pathParam(QStringLiteral("id"));
                          for (qsizetype i = 0; i < items->size(); ++i) {
                              // This is a copy of the entry, so the change below reaches the list
                              // only through replace().
                              QJsonObject item = items->at(i).toObject();
                              if (item.value(QStringLiteral("id")).toString() != id)
                                  continue;
                              // insert() overwrites the value of an existing key, so marking an
                              // entry that is already read changes nothing and still answers 200.
                              item.insert(QStringLiteral("read"), true);
                              items->replace(i, item);
                              return Reply::json(200, QJsonObject{});
                          }
                          // Reached only when no entry has the id, which includes an empty list.
                          return Reply::detail(404, QStringLiteral("Not found."));
                      });
    // This path has one segment after the list path where the single-entry pattern has two, so the
    // two differ in segment count.
    demo.onAuthorized(QStringLiteral("POST"),
                      listPath + QStringLiteral("mark_all_read/"),
                      [items](const RecordedRequest &) {
                          for (qsizetype i = 0; i < items->size(); ++i) {
                              QJsonObject item = items->at(i).toObject();
                              item.insert(QStringLiteral("read"), true);
                              items->replace(i, item);
                          }
                          return Reply::json(200, QJsonObject{});
                      });
}

} // namespace pelorin::testing
