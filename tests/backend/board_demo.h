#pragma once

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>

namespace pelorin::testing {

class DemoData;
struct RecordedRequest;
struct Reply;

/// The task boards of the demo Corvale, served statefully on the DemoData's backend: two
/// boards (one with a few hundred tasks), their statuses of the three kinds, labels, projects,
/// sprints, members, tasks, comments and activity log. Replies rebuild the detail objects from
/// the stored ids; every change adds an activity entry, and every task change pushes
/// {"model":"task"} on the board's feeds. A move renumbers the columns it leaves and enters. Made
/// by DemoData; tests find it with demo.findChild<BoardDemo *>().
class BoardDemo : public QObject
{
    Q_OBJECT

public:
    static inline const QString bigBoardId = QStringLiteral("4101");
    static inline const QString smallBoardId = QStringLiteral("4102");

    /// Installs the board routes on demo's backend; today is the centre of the due dates.
    explicit BoardDemo(DemoData &demo, QDate today = QDate::currentDate());

    /// The next request with this method whose path is path gets status and body instead.
    void refuseNext(const QString &method, const QString &path, int status, QByteArray body);

    /// The stored task objects of a board, without details, in list order.
    QList<QJsonObject> tasksOf(const QString &boardId) const;
    /// The activity entries of a board, newest first.
    QJsonArray activitiesOf(const QString &boardId) const;

private:
    struct Refusal
    {
        QString method;
        QString path;
        int status = 400;
        QByteArray body;
    };

    void seed(QDate today);
    void install(DemoData &demo);
    /// Answers the request, or the scripted refusal waiting for it.
    Reply answer(const RecordedRequest &request);
    Reply route(const RecordedRequest &request);

    QString nextId();
    QJsonObject user(int id) const;
    QJsonObject byId(const QList<QJsonObject> &list, const QString &id) const;
    QJsonObject taskReply(const QJsonObject &task) const;
    QJsonArray boardList(const QList<QJsonObject> &list, const QString &boardId) const;
    /// Adds an entry stamped now, or secondsAgo before now (the seeded history).
    void logActivity(const QString &boardId, const QString &details, qint64 secondsAgo = 0);
    void pushTaskChange(const QString &boardId);
    /// Moves the task at index to the body's status and position, renumbering the positions of
    /// the column it leaves and the one it enters.
    void moveTask(qsizetype index, const QJsonObject &body);

    QPointer<DemoData> m_demo;
    int m_nextId = 5000;
    QList<Refusal> m_refusals;
    QList<QJsonObject> m_users;
    QList<QJsonObject> m_boards;
    /// Board id to its members: user id and role.
    QHash<QString, QList<QPair<int, QString>>> m_members;
    QList<QJsonObject> m_statuses;
    QList<QJsonObject> m_labels;
    QList<QJsonObject> m_projects;
    QList<QJsonObject> m_sprints;
    QList<QJsonObject> m_tasks;
    QList<QJsonObject> m_comments;
    QHash<QString, QJsonArray> m_activities;
};

} // namespace pelorin::testing
