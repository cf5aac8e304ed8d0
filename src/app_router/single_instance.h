#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

namespace pelorin::app {

/// One program per user: a later start hands its route (from the command line or a "pelorin:"
/// link) to the running program over a local socket that only the user can reach, and ends.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    /// The socket name of the current user's program on the current display.
    static QString serverName();
    /// Sends route (the empty text: only come to the front) to the program listening at name;
    /// true when it took it. Waits at most timeoutMs, before any window exists.
    static bool handOver(const QString &name, const QString &route, int timeoutMs = 1000);

    explicit SingleInstance(QObject *parent = nullptr);
    /// Listens at name; a socket left by a program that ended without closing it is taken over.
    /// False when it cannot listen.
    bool listen(const QString &name);

Q_SIGNALS:
    /// A later start asked for route (the empty text when it named none).
    void routeReceived(const QString &route);

private:
    QLocalServer *m_server = nullptr;
};

} // namespace pelorin::app
