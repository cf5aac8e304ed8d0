/*
 * Checks how User is read from JSON, compared and written back. Reading is lenient about missing
 * fields and falls back to other values, but throws an AppException when the JSON is not an
 * object.
 */
#include "core/models/user.h"

#include "global/utils/app_exception.h"

#include <QJsonArray>
#include <QTest>

using pelorin::core::User;

class UserTest : public QObject
{
    Q_OBJECT

private slots:
    void fromJson_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("email");
        // A numeric id becomes text, 7 to "7", and the email stands in for the missing full name.
        QTest::newRow("numberIdNoFullName") << QJsonObject{{"id", 7}, {"email", "e@x"}} << "7"
                                            << "e@x"
                                            << "e@x";
        QTest::newRow("fullName") << QJsonObject{{"id", "a"},
                                                 {"full_name", "Ann"},
                                                 {"email", "e@x"}}
                                  << "a"
                                  << "Ann"
                                  << "e@x";
        // A missing id becomes the text "null", not an empty string. With neither a full name nor
        // an email, the name is "Unknown".
        QTest::newRow("nothing") << QJsonObject{{"full_name", QJsonValue()}} << "null"
                                 << "Unknown"
                                 << "";
    }

    void fromJson()
    {
        QFETCH(QJsonObject, json);
        const User user = User::fromJson(json);
        QTEST(user.id(), "id");
        QTEST(user.name(), "name");
        QTEST(user.email(), "email");
    }

    void refusesNonObject()
    {
        try {
            User::fromJson(QJsonArray{1, 2});
            QFAIL("no failure");
        } catch (const pelorin::global::AppException &error) {
            // The message ends with the refused value as compact JSON.
            QCOMPARE(error.message(), QStringLiteral("Invalid user json: not a map → [1,2]"));
        }
    }

    void equalityByIdAndJsonOrder()
    {
        // The id alone decides equality; name and email may differ.
        QCOMPARE(User("1", "A", "a@x"), User("1", "B", "b@x"));
        QVERIFY(!(User("1", "A", "a@x") == User("2", "A", "a@x")));
        // Compared as bytes because field order matters: QJsonObject sorts its keys, which would
        // put email first.
        QCOMPARE(User("1", "A", "a@x").toJson(),
                 QByteArray(R"({"id":"1","name":"A","email":"a@x"})"));
    }
};

QTEST_GUILESS_MAIN(UserTest)
#include "user_test.moc"
