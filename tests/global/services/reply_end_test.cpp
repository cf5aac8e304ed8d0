// How the client reads a reply that has ended, for every error the network layer can give,
// with and without a status. The replies are scripted under the client, so a reply that ends
// as no real server can make it end every time (a body shorter than its length without an
// error, an HTTP/2 stream reset after a 2xx head).
#include "global/services/reply_end.h"

#include "global/services/http_client.h"
#include "global/services/http_exception.h"
#include "platform/json/json_error.h"
#include "platform/json/json_read.h"
#include "tests/backend/fake_backend.h"
#include "tests/support/wait_for_task.h"

#include <QCoro/QCoroTask>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <optional>

using namespace pelorin;
using global::HttpClient;
using global::HttpException;
using global::HttpReply;
using testing::Reply;

namespace {

struct Script
{
    // Empty means that no head ever arrives. ScriptedReply then passes over headers and body as
    // well and goes straight to the error.
    std::optional<int> status;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
};

// Delivers its script on the next turn of the event loop, as a network reply does.
class ScriptedReply : public QNetworkReply
{
public:
    // Operation, request and URL are set here because a reply made by hand has nobody else to fill
    // them in. It is opened unbuffered so that QIODevice keeps no copy of its own and unread bytes
    // stay in m_unread.
    ScriptedReply(QNetworkAccessManager::Operation operation,
                  const QNetworkRequest &request,
                  Script script,
                  QObject *parent)
        : QNetworkReply(parent)
        , m_script(std::move(script))
    {
        setOperation(operation);
        setRequest(request);
        setUrl(request.url());
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        // The delay gives the caller time to connect to the reply before it emits anything. With
        // this as context, the call is dropped if the reply is destroyed first.
        QTimer::singleShot(0, this, &ScriptedReply::deliver);
    }

    // Ends the reply at once; a delivery still pending then finds it finished and does nothing.
    void abort() override { end(QNetworkReply::OperationCanceledError); }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override
    {
        // The base class count is added because QIODevice may hold bytes of its own, for instance
        // after a peek.
        return m_unread.size() + QNetworkReply::bytesAvailable();
    }

protected:
    // Hands out at most what is left and removes it, so no byte is read twice. With nothing left
    // it returns 0, which for a sequential device means no data now, not an error.
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 size = std::min<qint64>(maxSize, m_unread.size());
        std::copy_n(m_unread.constData(), size, data);
        m_unread.remove(0, size);
        return size;
    }

private:
    void deliver()
    {
        if (isFinished())
            return;
        // Status and headers are set before metaDataChanged, and the body is in place before
        // readyRead, so a slot that reacts to either signal finds what it announces.
        if (m_script.status) {
            setAttribute(QNetworkRequest::HttpStatusCodeAttribute, *m_script.status);
            for (const auto &[name, value] : std::as_const(m_script.headers))
                setRawHeader(name, value);
            emit metaDataChanged();
            m_unread = m_script.body;
            if (!m_unread.isEmpty())
                emit readyRead();
        }
        // The error comes after the body, so a script can hand over every byte and still break
        // off, as in the rows with status 200 and an error.
        end(m_script.error);
    }

    void end(QNetworkReply::NetworkError error)
    {
        // Only the first end counts, whether it comes from the script or from abort, so finished
        // is emitted once.
        if (isFinished())
            return;
        if (error != QNetworkReply::NoError) {
            // The number in the text is the enum value, so ConnectionRefusedError, which is 1,
            // reads "scripted 1". The NoConnection case of the test rebuilds this string, and the
            // two must stay alike.
            setError(error, QStringLiteral("scripted %1").arg(int(error)));
            emit errorOccurred(error);
        }
        // Set before the signal, so that a slot connected to finished already sees isFinished() as
        // true.
        setFinished(true);
        emit finished();
    }

    Script m_script;
    QByteArray m_unread;
};

// Answers every request with a copy of next, so next has to be set before the request is sent.
// Nothing goes over the network, and the outgoing body is ignored. The manager is the parent of
// its replies and deletes those still alive when it goes.
class ScriptedNetwork : public QNetworkAccessManager
{
public:
    Script next;

protected:
    QNetworkReply *
    createRequest(Operation operation, const QNetworkRequest &request, QIODevice *) override
    {
        return new ScriptedReply(operation, request, next, this);
    }
};

// Whole is a reply handed back to the caller; the others are exceptions. LostConnection and
// NoConnection are both connection failures and differ in their text: a fixed one for the first,
// the network's own for the second. Failed is an exception of kind Other.
enum class Outcome { Whole, LostConnection, NoConnection, Failed };

// The method is taken by value so that the coroutine keeps its own copy while suspended. The
// client is only pointed to and must outlive the task.
QCoro::Task<HttpReply> send(HttpClient *client, QByteArray method)
{
    co_return co_await client->send(method, QUrl(QStringLiteral("http://backend.test/x/")), {}, {});
}

// The error Qt makes of a 4xx or 5xx status, and a status of each.
const QList<QPair<int, QNetworkReply::NetworkError>> &ownStatusErrors()
{
    // 422 and 502 stand for the statuses without an error of their own, for which Qt falls back on
    // UnknownContentError and UnknownServerError.
    static const QList<QPair<int, QNetworkReply::NetworkError>> pairs{
        {400, QNetworkReply::ProtocolInvalidOperationError},
        {401, QNetworkReply::AuthenticationRequiredError},
        {403, QNetworkReply::ContentAccessDenied},
        {404, QNetworkReply::ContentNotFoundError},
        {405, QNetworkReply::ContentOperationNotPermittedError},
        {407, QNetworkReply::ProxyAuthenticationRequiredError},
        {409, QNetworkReply::ContentConflictError},
        {410, QNetworkReply::ContentGoneError},
        {422, QNetworkReply::UnknownContentError},
        {500, QNetworkReply::InternalServerError},
        {501, QNetworkReply::OperationNotImplementedError},
        {502, QNetworkReply::UnknownServerError},
        {503, QNetworkReply::ServiceUnavailableError},
    };
    return pairs;
}

// Decides only the rows without a status; once a head has arrived, the same errors are expected as
// a lost connection. RemoteHostClosedError is not in the list, since the table counts it as lost
// even without a head.
bool isNoConnection(QNetworkReply::NetworkError error)
{
    return QList<QNetworkReply::NetworkError>{QNetworkReply::ConnectionRefusedError,
                                              QNetworkReply::HostNotFoundError,
                                              QNetworkReply::TimeoutError,
                                              QNetworkReply::SslHandshakeFailedError,
                                              QNetworkReply::TemporaryNetworkFailureError,
                                              QNetworkReply::NetworkSessionFailedError,
                                              QNetworkReply::UnknownNetworkError,
                                              QNetworkReply::ProxyConnectionRefusedError,
                                              QNetworkReply::ProxyConnectionClosedError,
                                              QNetworkReply::ProxyNotFoundError,
                                              QNetworkReply::ProxyTimeoutError}
        .contains(error);
}

} // namespace

// QFETCH and addColumn need both types known to the meta-type system. The macro has to stand
// outside any namespace and before the first use of the type in a column.
Q_DECLARE_METATYPE(Script)
Q_DECLARE_METATYPE(Outcome)

class ReplyEndTest : public QObject
{
    Q_OBJECT

private slots:
    // Crosses every NetworkError with the ways a head can arrive, then adds single rows for the
    // length check. ContentNotFoundError, for example, gives Failed without a status,
    // LostConnection after a 200 and Whole after its own 404. NoError gives Failed without a
    // status and Whole after a 200.
    void replyIsReadByHowItEnded_data()
    {
        QTest::addColumn<Script>("script");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<Outcome>("outcome");
        // The text is 32 bytes long. The short rows below cut it to 31, which loses just the
        // closing brace, and to 10.
        const QByteArray json = R"({"id":"m1","content":"Hi there"})";
        const QByteArray length = QByteArray::number(json.size());
        // Taking the errors from the meta-enum means that one added by a newer Qt gets its rows by
        // itself. Without a status it would be expected as Failed until it is sorted into one of
        // the other groups.
        const QMetaEnum errors = QMetaEnum::fromType<QNetworkReply::NetworkError>();
        for (int i = 0; i < errors.keyCount(); ++i) {
            const auto error = QNetworkReply::NetworkError(errors.value(i));
            const QByteArray name = errors.key(i);
            // These two errors get no rows at all: each addRow below is either barred to them or
            // needs an error found in ownStatusErrors.
            const bool redirect = error == QNetworkReply::InsecureRedirectError
                                  || error == QNetworkReply::TooManyRedirectsError;
            // Without a head: a connection never made, or lost, or another failure.
            Outcome without = isNoConnection(error) ? Outcome::NoConnection
                              : error == QNetworkReply::RemoteHostClosedError
                                      || error == QNetworkReply::ProtocolFailure
                                      || error == QNetworkReply::OperationCanceledError
                                  ? Outcome::LostConnection
                                  : Outcome::Failed;
            if (error == QNetworkReply::NoError)
                without = Outcome::Failed;
            if (!redirect)
                QTest::addRow("%s/noStatus", name.constData())
                    << Script{std::nullopt, error, {}, {}} << QByteArray("GET") << without;
            // After a 2xx head with its whole body, any error is a broken-off reply.
            if (!redirect)
                QTest::addRow("%s/ok", name.constData())
                    << Script{200, error, json, {{"Content-Length", length}}} << QByteArray("GET")
                    << (error == QNetworkReply::NoError ? Outcome::Whole : Outcome::LostConnection);
            // After a 4xx or 5xx head, only the error Qt makes of that status is a whole reply.
            for (const auto &[status, own] : ownStatusErrors()) {
                // Most errors match no pair and add nothing here. The status in the row name tells
                // rows apart if one error is ever listed for several statuses.
                if (own == error)
                    QTest::addRow("%s/own%d", name.constData(), status)
                        << Script{status, error, json, {{"Content-Length", length}}}
                        << QByteArray("GET") << Outcome::Whole;
            }
            // ContentNotFoundError is left out because it is the error a 404 brings by itself,
            // already covered as a whole reply by the own404 row.
            if (!redirect && error != QNetworkReply::NoError
                && error != QNetworkReply::ContentNotFoundError)
                QTest::addRow("%s/notFound", name.constData())
                    << Script{404, error, json, {{"Content-Length", length}}} << QByteArray("GET")
                    << Outcome::LostConnection;
        }
        // A body shorter than its declared length, whether or not Qt says so.
        QTest::newRow("okShortWithoutError")
            << Script{201, QNetworkReply::NoError, json.left(31), {{"Content-Length", length}}}
            << QByteArray("POST") << Outcome::LostConnection;
        // The error is the one that belongs to a 400, so by status and error alone this would be a
        // whole refusal. Only the length, 10 bytes of 32, shows that it was cut off.
        QTest::newRow("refusalShortWithoutError")
            << Script{400,
                      QNetworkReply::ProtocolInvalidOperationError,
                      json.left(10),
                      {{"Content-Length", length}}}
            << QByteArray("POST") << Outcome::LostConnection;
        // 32 bytes against a declared 5 still read whole: the length is held against a body that
        // is too short, not one that is too long.
        QTest::newRow("okLongerThanDeclared")
            << Script{200, QNetworkReply::NoError, json, {{"Content-Length", "5"}}}
            << QByteArray("GET") << Outcome::Whole;
        // Where the declared length does not count the body taken, nothing is held to it.
        QTest::newRow("noContent")
            << Script{204, QNetworkReply::NoError, {}, {{"Content-Length", length}}}
            << QByteArray("DELETE") << Outcome::Whole;
        // A 304 may declare the length of the body a 200 would have had, so 32 declared and none
        // received is no sign of loss.
        QTest::newRow("notModified")
            << Script{304, QNetworkReply::NoError, {}, {{"Content-Length", length}}}
            << QByteArray("GET") << Outcome::Whole;
        // The declared length counts the compressed bytes, while the body at hand is decompressed.
        // Comparing them would make 32 bytes against 10000 a lost connection.
        QTest::newRow("decoded") << Script{200,
                                           QNetworkReply::NoError,
                                           json,
                                           {{"Content-Length", "10000"},
                                            {"Content-Encoding", "gzip"}}}
                                 << QByteArray("GET") << Outcome::Whole;
        // With chunked transfer the chunks themselves mark the end of the body, and HTTP has
        // Transfer-Encoding override Content-Length.
        QTest::newRow("chunked") << Script{200,
                                           QNetworkReply::NoError,
                                           json,
                                           {{"Content-Length", "10000"},
                                            {"Transfer-Encoding", "chunked"}}}
                                 << QByteArray("GET") << Outcome::Whole;
        QTest::newRow("noLength") << Script{200, QNetworkReply::NoError, json, {}}
                                  << QByteArray("GET") << Outcome::Whole;
    }

    void replyIsReadByHowItEnded()
    {
        QFETCH(Script, script);
        QFETCH(QByteArray, method);
        QFETCH(Outcome, outcome);
        HttpClient client;
        auto *network = new ScriptedNetwork;
        network->next = script;
        client.replaceNetwork(network);
        // One of the two is filled by the call: the reply when it returns, the failure when it
        // throws an HttpException. An exception of another type is not caught here.
        std::optional<HttpReply> reply;
        std::optional<HttpException> failure;
        try {
            reply = testing::waitForTask(send(&client, method));
        } catch (const HttpException &error) {
            failure.emplace(error);
        }
        switch (outcome) {
        case Outcome::Whole:
            QVERIFY2(reply, failure ? failure->what() : "");
            // The status can be dereferenced because every row that expects Whole has one.
            QCOMPARE(reply->statusCode, *script.status);
            QCOMPARE(reply->body, script.body);
            break;
        case Outcome::LostConnection:
            QVERIFY(failure);
            QVERIFY(failure->isConnectionFailure());
            // The text must be that of lostConnection(), so the network's "scripted ..." wording
            // may not come through, the opposite of the NoConnection case.
            QCOMPARE(QString::fromUtf8(failure->what()),
                     QString::fromUtf8(HttpException::lostConnection().what()));
            break;
        case Outcome::NoConnection:
            QVERIFY(failure);
            QVERIFY(failure->isConnectionFailure());
            QCOMPARE(failure->message(), QStringLiteral("scripted %1").arg(int(script.error)));
            break;
        case Outcome::Failed:
            QVERIFY(failure);
            QCOMPARE(failure->kind(), HttpException::Kind::Other);
            break;
        }
    }

    // The error Qt makes of a reply's own status, as a real reply of each status from a
    // loopback server shows it: an upgrade of Qt that changed its table would otherwise turn
    // whole replies into lost ones without a word.
    void statusErrorsAreQtsOwn_data()
    {
        QTest::addColumn<int>("status");
        // The list mixes statuses that have an error of their own with ones that share the
        // fallback, such as 422 and 451, and goes up to 499 and 599, the last of their ranges.
        for (const int status :
             {200, 201, 202, 204, 304, 400, 401, 402, 403, 404, 405, 406, 407, 408, 409,
              410, 413, 415, 418, 422, 429, 451, 499, 500, 501, 502, 503, 504, 505, 599})
            QTest::addRow("%d", status) << status;
    }

    void statusErrorsAreQtsOwn()
    {
        QFETCH(int, status);
        testing::FakeBackend backend;
        QVERIFY(backend.listen());
        // HTTP allows no body with a 204 or a 304, so these two are sent empty.
        const bool empty = status == 204 || status == 304;
        backend.on("GET", "/x/", Reply::raw(status, empty ? QByteArray() : QByteArray("{}")));
        QNetworkAccessManager network;
        QNetworkRequest request(QUrl(backend.baseUrl() + QStringLiteral("/x/")));
        QNetworkReply *reply = network.get(request);
        // The spy is attached before control returns to the event loop, so it cannot miss the
        // signal.
        QSignalSpy finished(reply, &QNetworkReply::finished);
        QVERIFY(finished.wait(10000));
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), status);
        QCOMPARE(global::errorOfStatus(status), reply->error());
        // So the reply reads whole, its status the server's answer.
        QCOMPARE(global::replyEnd(*reply, reply->readAll().size()), global::ReplyEnd::Whole);
        // If a check above returns early, the reply is still freed, as a child of the network
        // manager.
        reply->deleteLater();
    }

    // A compressed 200 whose body Qt cannot decompress is a reply that does not read, with the
    // text of a body that does not parse, not a lost connection.
    void undecompressableBodyDoesNotRead_data()
    {
        QTest::addColumn<QByteArray>("encoding");
        QTest::newRow("gzip") << QByteArray("gzip");
        QTest::newRow("deflate") << QByteArray("deflate");
    }

    void undecompressableBodyDoesNotRead()
    {
        QFETCH(QByteArray, encoding);
        testing::FakeBackend backend;
        QVERIFY(backend.listen());
        // The header claims a compression the body does not have, so the bytes arrive intact and
        // only decompressing them fails.
        backend.on("GET",
                   "/x/",
                   Reply::raw(200, "this was never compressed", "application/json")
                       .withHeader("Content-Encoding", encoding));
        // The expected text is taken from the JSON reader itself, by giving it an empty body, so a
        // change of its wording does not break this test.
        QString unparsed;
        try {
            platform::readObject(QByteArray());
        } catch (const platform::JsonError &error) {
            unparsed = QString::fromUtf8(error.what());
        }
        // Guards the comparison at the end: if the reader had accepted the empty body, there would
        // be no text to compare with.
        QVERIFY(!unparsed.isEmpty());
        HttpClient client;
        std::optional<QString> failure;
        try {
            testing::waitForTask(client.get(QUrl(backend.baseUrl() + QStringLiteral("/x/")), {}));
        } catch (const platform::JsonError &error) {
            failure = QString::fromUtf8(error.what());
        } catch (const std::exception &error) {
            QFAIL(error.what());
        }
        // Had the call returned normally, failure would still be empty and differ from the text,
        // so a reply that reads after all fails here too.
        QCOMPARE(failure, std::optional<QString>(unparsed));
    }
};

// The QCoreApplication made here runs the event loop that the scripted delivery and the loopback
// replies depend on.
QTEST_GUILESS_MAIN(ReplyEndTest)
#include "reply_end_test.moc"
