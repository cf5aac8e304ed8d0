/*
 * Prepares a common starting state for tests of board views and gives them ways to wait for it to
 * change. The constructor signs in, scripts the backend's answers and selects the board last, so
 * that token, workspace and routes are in place by then. Task loads are answered from the tasks
 * member at the time of each request, while scripted writes leave that member alone. Tests then
 * wait for the filtered list, for recorded requests or for all work to end.
 */
#pragma once

#include "board/services/board_providers.h"
#include "board/services/task_filter_providers.h"
#include "global/services/settings_keys.h"
#include "platform/boxes/box.h"
#include "tests/support/settle.h"
#include "tests/support/test_environment.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace pelorin::testing {

/// A signed-in Corvale "c1" with board "b1" selected: two task statuses (s2 first by position)
/// and a project status, two labels, two projects, a sprint, members and the tasks given.
/// Task writes answer 200 unless a test scripts a refusal.
struct BoardViewsFixture
{
    TestEnvironment env;
    // What the backend returns as the task list. A change made by a test shows only after the next
    // load.
    QJsonArray tasks;

    static QJsonObject task(const QString &id,
                            const QString &title,
                            const QString &status,
                            int position,
                            const QString &due = {})
    {
        // Any status other than s1 is described as "Done", s3 included. The two colours are
        // written in different forms, with eight and with six hex digits.
        const QJsonObject statusDetail =
            status == u"s1" ? QJsonObject{{"id", "s1"}, {"name", "To Do"}, {"color", "#ff2196f3"}}
                            : QJsonObject{{"id", status}, {"name", "Done"}, {"color", "#4caf50"}};
        QJsonObject json{{"id", id},
                         {"title", title},
                         {"status", status},
                         {"status_detail", statusDetail},
                         {"project", "p1"},
                         {"project_detail", QJsonObject{{"id", "p1"}, {"name", "Apollo"}}},
                         {"position", position},
                         {"assignees", QJsonArray{"u1"}},
                         {"assignees_detail",
                          QJsonArray{QJsonObject{
                              {"id", "u1"}, {"full_name", "Ann Lee"}, {"email", "ann@x.io"}}}}};
        // The key is left out when there is no date, so the task counts as undated.
        if (!due.isEmpty())
            json.insert("due_date", due);
        return json;
    }

    explicit BoardViewsFixture(QJsonArray initial = {})
        : tasks(std::move(initial))
    {
        env.storeToken("tok");
        env.settings().put(global::SettingsKeys::currentWorkspaceId, QStringLiteral("c1"));
        const auto json = [](const QByteArray &body) {
            return Reply::raw(200, body, "application/json");
        };
        // Answers the board lists that have no route of their own below with an empty list.
        env.backend.on("GET", "/board/*/", json("[]"));
        // "To Do" is listed first but has position 1 and "Done" has 0, so a view that ignores
        // position shows them the wrong way round. The project status has no position.
        env.backend.on(
            "GET",
            "/board/statuses/",
            json(R"([{"id":"s1","name":"To Do","type":"task","color":"#ff2196f3","position":1},)"
                 R"({"id":"s2","name":"Done","type":"task","color":"#4caf50","position":0},)"
                 R"({"id":"s3","name":"Active","type":"project","color":"#ff9800"}])"));
        env.backend.on("GET",
                       "/board/labels/",
                       json(R"([{"id":"l1","name":"bug","color":"#ffe53935"},)"
                            R"({"id":"l2","name":"ui","color":"#8e24aa"}])"));
        env.backend.on("GET",
                       "/board/projects/",
                       json(R"([{"id":"p1","name":"Apollo"},{"id":"p2","name":"Zephyr"}])"));
        env.backend.on("GET", "/board/sprints/", json(R"([{"id":"sp1","name":"Sprint 1"}])"));
        // Holds a pointer to this fixture and reads tasks when a request arrives, so the fixture
        // must not be copied or moved after construction.
        env.backend.on("GET", "/board/tasks/", [this](const RecordedRequest &) {
            return Reply::json(200, tasks);
        });
        // The second member has an empty name, so a view has only the email to show for it.
        env.backend.on("GET",
                       "/users/board-members/",
                       json(R"([{"id":"u1","full_name":"Ann Lee","email":"ann@x.io"},)"
                            R"({"id":"u2","full_name":"","email":"bo@x.io"}])"));
        // The answer repeats the id from the path with the title "x", whatever was sent. A later
        // load brings back the old task unless the test also changes tasks.
        env.backend.on("PATCH", "/board/tasks/:id/", [](const RecordedRequest &request) {
            return Reply::json(200, QJsonObject{{"id", request.pathParam("id")}, {"title", "x"}});
        });
        env.backend.on("POST", "/board/tasks/:id/move/", [](const RecordedRequest &request) {
            return Reply::json(200, QJsonObject{{"id", request.pathParam("id")}, {"title", "x"}});
        });
        // The deleted task stays in tasks, so a reload would return it again.
        env.backend.on("DELETE", "/board/tasks/:id/", Reply::raw(204, QByteArray()));
        env.backend.on("PATCH", "/board/statuses/:id/", Reply::json(200, QJsonObject{}));
        env.container->notifier(board::selectedBoardIdProvider).setState(QStringLiteral("b1"));
    }

    /// Waits until the filtered list holds count tasks.
    bool waitForTasks(qsizetype count)
    {
        // Needs the exact count. A list still loading for the first time reads as empty, so
        // waiting for 0 can succeed before any answer has come.
        return QTest::qWaitFor(
            [&] { return env.container->read(board::filteredTasksProvider).size() == count; },
            5000);
    }

    /// Waits until every request, worker, debounce and animation under way has ended: what has
    /// not been sent by then will not be.
    [[nodiscard]] bool settled() { return waitUntilSettled(*env.container); }

    /// Waits until a request with method and path was recorded count times.
    bool waitForRequests(const QString &method, const QString &path, qsizetype count = 1)
    {
        // Is content with more than count, and counts from the start of the test. To wait for a
        // repeated request, pass the new total; to show that none follows, use settled() first.
        return QTest::qWaitFor([&] { return env.backend.requestsTo(method, path).size() >= count; },
                               5000);
    }
};

} // namespace pelorin::testing
