/*
 * Opens the participants sheet on a fake backend and checks its rows, and the text it shows when
 * the list is empty or the request fails. The Sheet fixture scripts the reply first, shows a host
 * page, then starts the modal and waits for the list to appear. The rows may arrive later, so
 * tests poll the model or the message before reading further.
 */
#include "meetings/screens/participant_list.h"

#include "meetings/widgets/participant_list_model.h"
#include "tests/meetings/meet_tab_fixtures.h"

#include <QLabel>
#include <QListView>
#include <QTest>

using namespace pelorin;
using namespace pelorin::meetings;
using testing::Reply;

namespace {

QJsonObject participant(const QString &id, const QString &name, const QJsonValue &left)
{
    QJsonObject json{
        {"id", id}, {"name", name}, {"role", "host"}, {"joined_at", "2025-01-05T14:00:00"}};
    // A null leaves the key out of the object altogether, which is how someone still in the
    // meeting is described here.
    if (!left.isNull())
        json.insert("left_at", left);
    return json;
}

struct Sheet
{
    explicit Sheet(Reply reply)
        : tab(QDateTime(QDate(2025, 1, 6), QTime(9, 0)))
    {
        tab.env.backend.on("GET", "/meet/participants/", reply);
        page = new QWidget;
        tab.show(page);
        QCoro::Task<> shown = showParticipantsModal(page, *tab.env.container, "m7");
        // The task object goes at the end of the constructor; the sheet has to stay open without
        // it.
        Q_UNUSED(shown);
        QTRY_VERIFY((list = tab.frame.findChild<ParticipantList *>()));
    }

    testing::MeetTab tab;
    QWidget *page = nullptr;
    ParticipantList *list = nullptr;
};

} // namespace

class ParticipantListTest : public QObject
{
    Q_OBJECT

private slots:
    void rows()
    {
        Sheet s(Reply::json(200,
                            QJsonArray{participant("p1", "Ana Lima", QJsonValue::Null),
                                       participant("p2", "Bo", "2025-01-05T14:45:00"),
                                       participant("p3", "", QJsonValue::Null)}));
        QTRY_COMPARE(s.list->participants()->rowCount(), 3);
        QCOMPARE(s.tab.env.backend.requestsTo("GET", "/meet/participants/")
                     .first()
                     .queryValue("meeting_id"),
                 QStringLiteral("m7"));
        // An invalid QVariant turns into an empty string, so a missing initial compares equal to
        // QString().
        const auto row = [&](int r, int role) {
            return s.list->participants()->index(r).data(role).toString();
        };
        QCOMPARE(row(0, ParticipantListModel::NameRole), QStringLiteral("Ana Lima"));
        QCOMPARE(row(0, ParticipantListModel::InitialRole), QStringLiteral("A"));
        QVERIFY(row(0, ParticipantListModel::SubtitleRole).startsWith("host • Joined: "));
        QVERIFY(row(0, ParticipantListModel::SubtitleRole).endsWith(" • Left: Present"));
        // Bo has a left_at, so the subtitle carries a time where Ana's says Present. How that time
        // is written is left open.
        const QString left = row(1, ParticipantListModel::SubtitleRole);
        QCOMPARE(left.count(" • Left: "), 1);
        QVERIFY(!left.contains("Present"));
        // No character to show: the avatar falls back to a person icon.
        QCOMPARE(row(2, ParticipantListModel::InitialRole), QString());
        QVERIFY(s.list->list()->isVisible());
        QVERIFY(!s.list->messageLabel()->isVisible());
    }

    void states_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << 200 << "No participants";
        QTest::newRow("failed") << 500 << "Error: Exception: Failed to load participants (500)";
    }

    // Both rows send the same empty array, so the status alone decides between the notice and the
    // error.
    void states()
    {
        QFETCH(int, status);
        QFETCH(QString, text);
        Sheet s(Reply::json(status, QJsonArray{}));
        QTRY_COMPARE(s.list->messageLabel()->text(), text);
        QVERIFY(!s.list->list()->isVisible());
    }
};

QTEST_MAIN(ParticipantListTest)
#include "participant_list_test.moc"
