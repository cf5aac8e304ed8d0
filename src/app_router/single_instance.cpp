/*
 * Passes a route from a later start to the running program over a local socket. The later start
 * writes the route as one line and waits for a short acknowledgement; the running one reads the
 * line, answers, disconnects and emits the route. Call handOver() first and listen() only when it
 * fails, since listen() removes a name already in use.
 */
#include "single_instance.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>

#include <unistd.h>

namespace pelorin::app {

namespace {
// A route is short; anything longer is not one of ours.
constexpr qint64 maxMessage = 4096;
const QByteArray taken = QByteArrayLiteral("ok\n");
} // namespace

QString SingleInstance::serverName()
{
    // Per user and per display: the same user's session on another display is another desk.
    QString display = qEnvironmentVariable("WAYLAND_DISPLAY", qEnvironmentVariable("DISPLAY"));
    // User 1000 on "wayland-0" gets "pelorin-1000-wayland_0".
    for (QChar &c : display) {
        if (!c.isLetterOrNumber())
            c = QLatin1Char('_');
    }
    return QStringLiteral("pelorin-") + QString::number(::getuid()) + QLatin1Char('-') + display;
}

bool SingleInstance::handOver(const QString &name, const QString &route, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(route.toUtf8() + '\n');
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    QByteArray reply;
    // The reply may come in pieces, so reading goes on to the newline; a wait that fails leaves it
    // incomplete and the result false.
    while (!reply.contains('\n') && socket.waitForReadyRead(timeoutMs))
        reply += socket.readAll();
    return reply == taken;
}

SingleInstance::SingleInstance(QObject *parent)
    : QObject(parent)
    , m_server(new QLocalServer(this))
{
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                // Without a full line yet, wait for the next readyRead, but drop a sender with
                // more than maxMessage bytes pending.
                if (!socket->canReadLine()) {
                    if (socket->bytesAvailable() > maxMessage)
                        socket->abort();
                    return;
                }
                const QString route = QString::fromUtf8(socket->readLine(maxMessage)).trimmed();
                socket->write(taken);
                socket->disconnectFromServer();
                Q_EMIT routeReceived(route);
            });
        }
    });
}

bool SingleInstance::listen(const QString &name)
{
    if (m_server->listen(name))
        return true;
    // No program answered at this name (handOver came first), so the socket is a leftover.
    if (m_server->serverError() == QAbstractSocket::AddressInUseError) {
        QLocalServer::removeServer(name);
        return m_server->listen(name);
    }
    return false;
}

} // namespace pelorin::app
