/*
 * Checks how one readable message is picked from the raw bytes of an error reply. A field named
 * "error" is looked at first, wherever it stands; without it, the fields are tried in the order of
 * the reply until one holds text or a non-empty list. If nothing fits, a fixed text is returned,
 * so the caller gets an answer even for HTML or an empty reply.
 */
#include "core/screens/extract_first_error_message.h"

#include <QTest>

using namespace pelorin;

class ExtractFirstErrorMessageTest : public QObject
{
    Q_OBJECT

private slots:
    void extracts_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("expected");
        const QString unknown = QStringLiteral("An unknown error occurred.");

        QTest::newRow("errorTextNotJson") << QByteArray(R"({"error":"Invalid credentials"})")
                                          << QStringLiteral("Invalid credentials");
        // The text under "error" is itself JSON here, so it is parsed again and its first field, a
        // list, gives "Taken".
        QTest::newRow("errorTextHoldingObject")
            << QByteArray("{\"error\":\"{\\\"email\\\":[\\\"Taken\\\"],\\\"a\\\":\\\"x\\\"}\"}")
            << QStringLiteral("Taken");
        // "zeta" wins because it is written first. QJsonObject sorts its keys and would give
        // "second", so the order has to come from the text itself.
        QTest::newRow("errorTextHoldingObjectKeepsItsOrder") << QByteArray(
            "{\"error\":\"{\\\"zeta\\\":\\\"first\\\",\\\"alpha\\\":\\\"second\\\"}\"}")
                                                             << QStringLiteral("first");
        QTest::newRow("errorObjectKeepsItsOrder")
            << QByteArray(R"({"error":{"zeta":["z"],"alpha":["a"]}})") << QStringLiteral("z");
        QTest::newRow("errorBeatsEarlierFields")
            << QByteArray(R"({"detail":"d","error":"e"})") << QStringLiteral("e");
        // Once "error" is present it decides alone: the readable "detail" beside it is not tried.
        QTest::newRow("errorNull") << QByteArray(R"({"error":null,"detail":"d"})") << unknown;
        QTest::newRow("errorNumber") << QByteArray(R"({"error":5})") << unknown;
        // A list is refused directly under "error", although a list in another field is read.
        QTest::newRow("errorList") << QByteArray(R"({"error":["x"]})") << unknown;
        QTest::newRow("emptyListThenText") << QByteArray(R"({"email":[],"detail":"Bad request"})")
                                           << QStringLiteral("Bad request");
        QTest::newRow("firstNonEmptyList")
            << QByteArray(R"({"password1":["Too short","Too common"],"email":["Taken"]})")
            << QStringLiteral("Too short");
        QTest::newRow("replyOrderDecides")
            << QByteArray(R"({"zeta":["last in the alphabet"],"alpha":["first"]})")
            << QStringLiteral("last in the alphabet");
        // An empty text ends the search, unlike an empty list, which is passed over. The result is
        // empty, not "later".
        QTest::newRow("emptyTextIsShown")
            << QByteArray(R"({"a":1,"b":"","c":"later"})") << QString();
        QTest::newRow("numberSkipped")
            << QByteArray(R"({"code":400,"detail":"Nope"})") << QStringLiteral("Nope");
        // A number counts inside a list, where it becomes text, but is skipped as the direct value
        // of a field.
        QTest::newRow("numberInList") << QByteArray(R"({"codes":[42]})") << QStringLiteral("42");
        QTest::newRow("nothingReadable")
            << QByteArray(R"({"a":1,"b":true,"c":null,"d":{},"e":[]})") << unknown;
        QTest::newRow("emptyObject") << QByteArray("{}") << unknown;
        QTest::newRow("notJson") << QByteArray("<html>502</html>") << unknown;
        QTest::newRow("emptyReply") << QByteArray() << unknown;
        QTest::newRow("topLevelList") << QByteArray(R"(["x"])") << unknown;
        // A reply that is a single JSON string is unpacked and read as an object. Plain words in
        // that place give the fixed text, whereas under "error" they are shown.
        QTest::newRow("textHoldingObject")
            << QByteArray("\"{\\\"detail\\\":\\\"Inner\\\"}\"") << QStringLiteral("Inner");
        QTest::newRow("textNotJson") << QByteArray(R"("plain words")") << unknown;
    }

    void extracts()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, expected);
        QCOMPARE(core::extractFirstErrorMessage(reply), expected);
    }

    // A reply with a hundred thousand fields: read in a moment when the reader is linear.
    void readsManyFields()
    {
        QByteArray reply = "{";
        // The numbers are skipped, so the reader has to pass all 100000 fields before it finds
        // text.
        for (int i = 0; i < 100000; ++i)
            reply += "\"f" + QByteArray::number(i) + "\":" + QByteArray::number(i) + ",";
        // "f0" now appears twice, first as the number 0 and here as a list. The list must be
        // found, and before "detail".
        reply += R"("f0":["Repeated"],"detail":"Later"})";

        QCOMPARE(core::extractFirstErrorMessage(reply), QStringLiteral("Repeated"));
    }
};

QTEST_GUILESS_MAIN(ExtractFirstErrorMessageTest)
#include "extract_first_error_message_test.moc"
