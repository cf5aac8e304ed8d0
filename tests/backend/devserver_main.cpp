// Serves the demonstration data on loopback so the program can run against it:
// REST on http://127.0.0.1:PORT and the feeds on ws://127.0.0.1:PORT/ws/...

#include "tests/backend/demo_data.h"
#include "tests/backend/fake_backend.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTextStream>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A connected socket pair: the signal handler writes to the first end and the event loop reads
// from the second. It is global because a signal handler is given nothing but the signal number.
int signalPipe[2] = {-1, -1};

void forwardSignal(int)
{
    const char byte = 1;
    // Only async-signal-safe work here; the event loop reads the byte and quits.
    [[maybe_unused]] const auto written = ::write(signalPipe[0], &byte, 1);
}

// Turns SIGTERM and SIGINT into a normal end of the event loop, so main() returns and its objects
// are destroyed. Returns false if the socket pair or either handler cannot be set up.
bool quitOnTermination(QCoreApplication &app)
{
    // The pair has to exist before the handlers are installed, or an early signal would write to
    // descriptor -1.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        return false;
    auto *notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [&app] {
        char byte = 0;
        // The byte must be taken out, or the notifier would keep firing for as long as it is there
        // to read.
        [[maybe_unused]] const auto readBytes = ::read(signalPipe[1], &byte, 1);
        app.quit();
    });
    struct sigaction action = {};
    action.sa_handler = forwardSignal;
    sigemptyset(&action.sa_mask);
    // System calls that a signal interrupts are restarted where the system allows it, so they do
    // not fail with EINTR.
    action.sa_flags = SA_RESTART;
    return ::sigaction(SIGTERM, &action, nullptr) == 0
           && ::sigaction(SIGINT, &action, nullptr) == 0;
}

} // namespace

// Exits with 2 for an option value it does not accept and with 1 when the server or the signal
// handling cannot be set up. Otherwise the exit code is that of the event loop.
int main(int argc, char *argv[])
{
    using pelorin::testing::DemoData;
    using pelorin::testing::FakeBackend;
    using pelorin::testing::RecordedRequest;

    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("pelorin-devserver"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Loopback backend with demonstration data for running Pelorin locally."));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"),
                                        QStringLiteral("Port for REST and WebSocket (8765)."),
                                        QStringLiteral("port"),
                                        QStringLiteral("8765"));
    const QCommandLineOption hostOption(QStringLiteral("host"),
                                        QStringLiteral("Address to listen on; loopback only."),
                                        QStringLiteral("host"),
                                        QStringLiteral("127.0.0.1"));
    const QCommandLineOption emailOption(QStringLiteral("email"),
                                         QStringLiteral("E-mail of the demo account."),
                                         QStringLiteral("email"),
                                         DemoData::defaultEmail);
    const QCommandLineOption passwordOption(QStringLiteral("password"),
                                            QStringLiteral("Password of the demo account."),
                                            QStringLiteral("password"),
                                            DemoData::defaultPassword);
    parser.addOptions({portOption, hostOption, emailOption, passwordOption});
    // process() ends the program itself for --help and for options it does not know.
    parser.process(app);

    QTextStream out(stdout);
    QTextStream err(stderr);
    const QString host = parser.value(hostOption);
    // The value is only checked and not passed on, as FakeBackend::listen() binds to the loopback
    // address by itself.
    if (host != QLatin1String("127.0.0.1") && host != QLatin1String("localhost")) {
        err << "Only 127.0.0.1 is allowed as --host: the demo server must not leave this "
               "machine.\n";
        return 2;
    }
    bool isNumber = false;
    const uint port = parser.value(portOption).toUInt(&isNumber);
    // The range is checked before the cast to quint16 below, which would quietly turn 70000 into
    // 4464. Port 0 is refused because it would let the system pick a port.
    if (!isNumber || port == 0 || port > 65535) {
        err << "--port needs a number from 1 to 65535.\n";
        return 2;
    }

    FakeBackend backend;
    // Declared after the backend it points to, so it is destroyed first. The credentials are set
    // before listening starts, so no client meets the default ones.
    DemoData demo(&backend);
    demo.setCredentials(parser.value(emailOption), parser.value(passwordOption));
    if (!backend.listen(quint16(port))) {
        err << "Cannot listen on 127.0.0.1:" << port << ": " << backend.errorString() << "\n";
        return 1;
    }
    if (!quitOnTermination(app)) {
        err << "Cannot watch for SIGTERM and SIGINT.\n";
        return 1;
    }

    // Method, path and status only: queries and headers may carry the token.
    QObject::connect(&backend,
                     &FakeBackend::requestAnswered,
                     &app,
                     [&out](const RecordedRequest &request, int status) {
                         // A status of 0 is how the backend reports a connection it dropped
                         // without an answer. Qt::endl also flushes, so a line shows up at once
                         // even when the output goes to a file or pipe.
                         out << request.method << ' ' << request.path << ' '
                             << (status == 0 ? QStringLiteral("dropped") : QString::number(status))
                             << Qt::endl;
                     });
    QObject::connect(&backend, &FakeBackend::feedConnected, &app, [&out](const QString &path) {
        out << "Feed connected: " << path << Qt::endl;
    });
    QObject::connect(&backend, &FakeBackend::feedDisconnected, &app, [&out](const QString &path) {
        out << "Feed closed: " << path << Qt::endl;
    });

    out << "Demo account: " << demo.email() << " / " << demo.password() << Qt::endl;
    out << "Listening on " << backend.baseUrl() << Qt::endl;
    out << "WebSocket feeds on " << backend.wsBaseUrl() << "/ws" << Qt::endl;

    // Connections that came in since listen() are served from here on, as the backend works
    // through the event loop.
    const int code = app.exec();
    out << "Stopped." << Qt::endl;
    return code;
}
