/*
 * Builds JSON records for meetings and rooms and sets up the surroundings a Meet tab test runs in.
 * The record builders have defaults for the fields a test does not care about, while the fixture
 * installs a fixed clock for the whole process, stores a token and the current workspace, and
 * holds the frame a page is shown in. A test builds the fixture first, adds backend replies
 * through its environment, and then shows its page.
 */
#pragma once

#include "global/services/settings_keys.h"
#include "global/widgets/app_frame.h"
#include "global/widgets/confirm_dialog.h"
#include "platform/boxes/box.h"
#include "platform/date_format/clock.h"
#include "platform/date_format/fixed_clock.h"
#include "tests/support/test_environment.h"

#include <QApplication>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <memory>

// What the Meet tab's tests share: records as the backend sends them and a signed-in program
// whose clock is set.
namespace pelorin::testing {

// The start is converted to UTC, so 12:00 at +02:00 is written as 10:00 with a Z. Without a rule
// the key is still there, holding null.
inline QJsonObject meetingJson(const QString &id,
                               const QString &title,
                               const QDateTime &start,
                               const QString &joinId = QStringLiteral("123456789012"),
                               const QString &type = QStringLiteral("scheduled"),
                               const QJsonValue &rule = QJsonValue::Null,
                               const QString &room = QStringLiteral("r1"))
{
    return QJsonObject{{"id", id},
                       {"meeting_id", joinId},
                       {"title", title},
                       {"description", "About " + title},
                       {"meeting_type", type},
                       {"start_time", start.toUTC().toString(Qt::ISODate)},
                       {"room", room},
                       {"recurrence_rule", rule}};
}

inline QJsonObject roomJson(const QString &id,
                            const QString &name,
                            bool personal = false,
                            const QJsonValue &identifier = QStringLiteral("123456789012"))
{
    return QJsonObject{{"id", id},
                       {"name", name},
                       {"created_at", "2025-03-04T10:00:00Z"},
                       {"room_identifier", identifier},
                       {"default_room", personal}};
}

inline QJsonObject roomsPage(const QJsonArray &rooms)
{
    return QJsonObject{{"count", rooms.size()}, {"results", rooms}};
}

/// A signed-in program with a current Corvale, a root frame of the given size and a set clock.
struct MeetTab
{
    explicit MeetTab(const QDateTime &now, QSize size = QSize(1280, 720))
        : clock(std::make_unique<platform::FixedClock>(now))
    {
        platform::Clock::setCurrent(clock.get());
        env.storeToken("tok");
        env.settings().put(global::SettingsKeys::currentWorkspaceId, QStringLiteral("c1"));
        frame.resize(size);
    }
    // The clock is unset before the members are destroyed, or the process-wide pointer would
    // outlive the object it points to. Two fixtures must not be alive at once, since the first to
    // go would unset the clock of the other.
    ~MeetTab() { platform::Clock::setCurrent(nullptr); }

    void show(QWidget *page)
    {
        frame.setContent(page);
        frame.show();
    }

    std::unique_ptr<platform::FixedClock> clock;
    TestEnvironment env;
    global::AppFrame frame;
};

} // namespace pelorin::testing
