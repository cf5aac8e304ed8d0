// Linked into a copy of the program and into a bare window to time their start. Reports, once
// nothing has painted for a second, the time from STARTUP_T0_NS (the launcher's clock before it
// started the process) to the last paint, the processor time used by then (steadier than the
// wall clock on a busy machine), and the process's proportional set size.
// A signed-in start also reports when the Corvale badge was first drawn: the signed-in window
// is there, while its pages may still be filling from the backend.
// With STARTUP_SIGN_IN="<email> <password>" it instead signs in on the still sign-in screen and
// reports once the signed-in window is still, so that the next start is a signed-in one.

#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QObject>
#include <QStyleHints>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <ctime>
#include <sys/resource.h>

namespace {

qint64 realtimeNs()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

qint64 pssKiB()
{
    QFile rollup(QStringLiteral("/proc/self/smaps_rollup"));
    if (!rollup.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : rollup.readAll().split('\n')) {
        if (line.startsWith("Pss:"))
            return line.mid(4).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

double cpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3
           + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

class PaintProbe : public QObject
{
public:
    explicit PaintProbe(QObject *parent)
        : QObject(parent)
        , m_startNs(qEnvironmentVariable("STARTUP_T0_NS").toLongLong())
    {
        m_quiet.setSingleShot(true);
        m_quiet.setInterval(1000);
        connect(&m_quiet, &QTimer::timeout, this, &PaintProbe::report);
        // A start that never paints is reported too, after a while.
        m_quiet.start(5000);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint || event->type() == QEvent::UpdateRequest) {
            m_lastPaintNs = realtimeNs();
            if (!m_badgeNs && event->type() == QEvent::Paint
                && qstrcmp(watched->metaObject()->className(), "pelorin::shell::CorvaleBadge")
                       == 0) {
                m_badgeNs = m_lastPaintNs;
                m_cpuAtBadge = cpuMs();
            }
            m_cpuAtLastPaint = cpuMs();
            ++m_paints;
            m_quiet.start(1000);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static bool signInShown()
    {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            for (QWidget *widget : top->findChildren<QWidget *>()) {
                if (widget->isVisible() && widget->accessibleName() == QLatin1String("Sign in"))
                    return true;
            }
        }
        return false;
    }

    // Fills the sign-in form's two fields and presses Return in the password field.
    bool signIn()
    {
        const QStringList credentials = qEnvironmentVariable("STARTUP_SIGN_IN").split(u' ');
        if (credentials.size() != 2)
            return false;
        for (QWidget *top : QApplication::topLevelWidgets()) {
            QList<QLineEdit *> fields;
            for (QLineEdit *field : top->findChildren<QLineEdit *>()) {
                if (field->isVisible())
                    fields.append(field);
            }
            if (fields.size() >= 2) {
                fields.at(0)->setText(credentials.at(0));
                fields.at(1)->setText(credentials.at(1));
                Q_EMIT fields.at(1)->returnPressed();
                return true;
            }
        }
        return false;
    }

    void report()
    {
        if (!m_signInSent && qEnvironmentVariableIsSet("STARTUP_SIGN_IN")) {
            m_signInSent = true;
            if (signIn()) {
                m_quiet.start(5000);
                return;
            }
        }
        const double ms = m_lastPaintNs && m_startNs ? (m_lastPaintNs - m_startNs) / 1e6 : -1.0;
        const double badgeMs = m_badgeNs && m_startNs ? (m_badgeNs - m_startNs) / 1e6 : -1.0;
        std::printf("lastPaintMs=%.1f cpuMs=%.1f pssKiB=%lld paints=%d signInShown=%d "
                    "badgeMs=%.1f badgeCpuMs=%.1f\n",
                    ms,
                    m_cpuAtLastPaint,
                    pssKiB(),
                    m_paints,
                    int(signInShown()),
                    badgeMs,
                    m_cpuAtBadge);
        std::fflush(stdout);
        QCoreApplication::exit(0);
    }

    qint64 m_startNs = 0;
    qint64 m_lastPaintNs = 0;
    qint64 m_badgeNs = 0;
    double m_cpuAtBadge = 0;
    double m_cpuAtLastPaint = 0;
    int m_paints = 0;
    bool m_signInSent = false;
    QTimer m_quiet;
};

void installProbe()
{
    // A blinking caret would repaint for ever; start-up ends with the first still picture.
    QGuiApplication::styleHints()->setCursorFlashTime(0);
    auto *probe = new PaintProbe(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(probe);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installProbe)
