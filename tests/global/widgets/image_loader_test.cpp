/*
 * Loads pictures from a small HTTP server inside the test process and checks what the loader
 * accepts, caches and refuses. A test sets the server's public fields before it loads, because
 * they are read when the request arrives. Server and loader share the test's thread, so replies go
 * out only while the event loop runs, as it does inside waitFor and the QTRY macros. Refusals and
 * failures show as a null image.
 */
#include "global/widgets/image_loader.h"

#include <QBuffer>
#include <QCoro/QCoroTask>
#include <QImage>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

using pelorin::global::ImageLoader;

// A one-purpose HTTP server on loopback: answers every request with the configured reply.
class PictureServer : public QObject
{
    Q_OBJECT

public:
    // Silent records the request and leaves the connection open without a reply, so the loader's
    // own timeout has to end the load.
    enum class Mode { Picture, Silent };

    PictureServer()
    {
        // Without a port given, the system picks a free one; url() reads it back, so runs side by
        // side do not collide.
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, &PictureServer::accept);
    }

    QUrl url(const QString &path) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
    }

    Mode mode = Mode::Picture;
    QByteArray body;
    // When false, the client learns the body's size only from the end of the connection.
    bool declareLength = true;
    // The server closes after each reply, so a second fetch would show as a second connection.
    int connections = 0;
    QList<QByteArray> requests;

private:
    void accept()
    {
        // One newConnection signal may stand for several waiting sockets, so the queue is drained.
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            ++connections;
            socket->setParent(this);
            // A request may arrive in pieces. The buffer belongs to this socket's handler and
            // grows until the blank line that ends the headers.
            auto buffer = std::make_shared<QByteArray>();
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer]() {
                buffer->append(socket->readAll());
                if (!buffer->contains("\r\n\r\n"))
                    return;
                requests.append(*buffer);
                if (mode == Mode::Silent)
                    return;
                QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\n";
                if (declareLength)
                    head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
                head += "Connection: close\r\n\r\n";
                socket->write(head + body);
                // Closes after the pending bytes are written, so the body is not cut short.
                socket->disconnectFromHost();
            });
        }
    }

    QTcpServer m_server;
};

namespace {

QByteArray pngBytes(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(QColor(0, 50, 163));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

class ImageLoaderTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void refusesAddressesOtherThanHttp_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("file") << QStringLiteral("file:///etc/hostname");
        QTest::newRow("ftp") << QStringLiteral("ftp://127.0.0.1/picture.png");
        QTest::newRow("data") << QStringLiteral("data:image/png;base64,iVBORw0KGgo=");
        QTest::newRow("noHost") << QStringLiteral("http:///picture.png");
        QTest::newRow("relative") << QStringLiteral("/media/picture.png");
        QTest::newRow("empty") << QString();
    }

    void refusesAddressesOtherThanHttp()
    {
        QFETCH(QString, address);
        ImageLoader loader;
        const QUrl url(address);
        // Both the check and load itself have to refuse: load still finishes, with a null image.
        QVERIFY(!ImageLoader::isAllowed(url));
        QVERIFY(QCoro::waitFor(loader.load(url)).isNull());
    }

    void loadsPictureWithoutCredentialsAndCaches()
    {
        PictureServer server;
        server.body = pngBytes(6, 4);
        ImageLoader loader;
        const QUrl url = server.url(QStringLiteral("/avatar.png"));

        const QImage image = QCoro::waitFor(loader.load(url));
        QCOMPARE(image.size(), QSize(6, 4));
        QCOMPARE(server.requests.size(), 1);
        // Header names are case-insensitive, so the request is lowered before the search.
        const QByteArray request = server.requests.first().toLower();
        QVERIFY(request.startsWith("get /avatar.png"));
        QVERIFY(!request.contains("authorization:"));
        QVERIFY(!request.contains("cookie:"));

        QCOMPARE(QCoro::waitFor(loader.load(url)).size(), QSize(6, 4));
        // Still one connection after two loads, so the second picture came from the cache.
        QCOMPARE(server.connections, 1);
        QCOMPARE(loader.cachedCount(), 1);
    }

    void refusesTooLargeBody_data()
    {
        QTest::addColumn<bool>("declareLength");
        QTest::newRow("declaredLength") << true;
        QTest::newRow("undeclaredLength") << false;
    }

    void refusesTooLargeBody()
    {
        QFETCH(bool, declareLength);
        PictureServer server;
        // A plain picture may compress below the cap of 4000, so 6000 bytes of padding put the
        // body over it in any case.
        server.body = pngBytes(200, 200) + QByteArray(6000, 'x');
        server.declareLength = declareLength;
        ImageLoader loader;
        loader.setMaxBytes(4000);
        QVERIFY(server.body.size() > 4000);
        // With a declared length the header already tells the size; without one the loader must
        // notice while bytes arrive.
        QVERIFY(QCoro::waitFor(loader.load(server.url(QStringLiteral("/big.png")))).isNull());
        QCOMPARE(loader.cachedCount(), 0);
    }

    void givesUpAfterTimeout()
    {
        PictureServer server;
        server.mode = PictureServer::Mode::Silent;
        ImageLoader loader;
        loader.setTimeout(std::chrono::milliseconds(300));
        QVERIFY(QCoro::waitFor(loader.load(server.url(QStringLiteral("/slow.png")))).isNull());
        // The connection was made, so the null image comes from the silence and not from a failed
        // connect.
        QCOMPARE(server.connections, 1);
    }

    void notAnImageGivesEmpty()
    {
        PictureServer server;
        // The server still labels this image/png, so the bytes decide and not the content type.
        server.body = "<html>not a picture</html>";
        ImageLoader loader;
        QVERIFY(QCoro::waitFor(loader.load(server.url(QStringLiteral("/page")))).isNull());
    }

    void callbackSkipsDestroyedContext()
    {
        PictureServer server;
        server.body = pngBytes(2, 2);
        ImageLoader loader;
        bool called = false;
        auto *context = new QObject;
        loader.load(server.url(QStringLiteral("/a.png")), context, [&called](const QImage &) {
            called = true;
        });
        // No event loop has run since load was called, so the context is gone before the reply can
        // arrive.
        delete context;
        QTRY_COMPARE(server.requests.size(), 1);
        // Waiting for the cache entry shows that the load ran to its end; checked earlier, an
        // uncalled callback would prove nothing.
        QTRY_COMPARE(loader.cachedCount(), 1);
        QVERIFY(!called);
    }
};

QTEST_MAIN(ImageLoaderTest)
#include "image_loader_test.moc"
