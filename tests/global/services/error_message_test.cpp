// A refusal's message is read only where an error stands in the body; any other body (a
// success's object, a list of records) is no message, and is shown as it stands.
#include "global/services/reply_message.h"

#include <QTest>

using pelorin::global::errorMessage;

// Passes reply bodies to errorMessage and checks both whether a message is found and what it says.
class ErrorMessageTest : public QObject
{
    Q_OBJECT

private slots:
    void readsOnlyAnErrorsShape_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("found");
        QTest::newRow("error") << QByteArray("{\"url\":\"u\",\"error\":\"Room closed\"}")
                               << QStringLiteral("Room closed") << true;
        // The error's string is JSON itself: unescaped once it is an object with a detail, and
        // that inner text is the message.
        QTest::newRow("errorHoldingJson")
            << QByteArray("{\"error\":\"{\\\"detail\\\":\\\"Nested\\\"}\"}")
            << QStringLiteral("Nested") << true;
        QTest::newRow("errorObject")
            << QByteArray("{\"error\":{\"text\":\"Inside\"}}") << QStringLiteral("Inside") << true;
        QTest::newRow("detail") << QByteArray("{\"code\":\"x\",\"detail\":\"Not allowed\"}")
                                << QStringLiteral("Not allowed") << true;
        QTest::newRow("message") << QByteArray("{\"status\":\"failed\",\"message\":\"Try later\"}")
                                 << QStringLiteral("Try later") << true;
        // The plain string under title is passed over; the message is the one inside room_id's
        // list.
        QTest::newRow("fieldErrors")
            << QByteArray("{\"title\":\"kept\",\"room_id\":[\"This field is required.\"]}")
            << QStringLiteral("This field is required.") << true;
        QTest::newRow("successShape")
            << QByteArray("{\"url\":\"u\",\"title\":\"t\"}") << QString() << false;
        QTest::newRow("records") << QByteArray("{\"results\":[{\"id\":1}],\"count\":1}")
                                 << QString() << false;
        // A list of strings counts as a message under a field, as in fieldErrors, but not as the
        // whole body.
        QTest::newRow("list") << QByteArray("[\"a\",\"b\"]") << QString() << false;
        QTest::newRow("notJson") << QByteArray("<html>Bad gateway</html>") << QString() << false;
        // An empty detail is the same as no message, so a caller never gets an empty text to show.
        QTest::newRow("emptyDetail") << QByteArray("{\"detail\":\"\"}") << QString() << false;
    }

    void readsOnlyAnErrorsShape()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        QFETCH(bool, found);
        const std::optional<QString> read = errorMessage(body);
        QCOMPARE(read.has_value(), found);
        // Reading an empty optional is undefined, so the text is compared only where one is
        // expected; the check above has already made sure it is there.
        if (found)
            QCOMPARE(*read, message);
    }
};

QTEST_GUILESS_MAIN(ErrorMessageTest)
#include "error_message_test.moc"
