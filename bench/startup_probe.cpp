// Linked into a copy of the program and into a bare window for the start-up benchmark, which
// times their start from outside (startup_paint_watch). Asked on standard input with
// "report <ns>" (the last paint the display server saw, on the realtime clock), it answers with
// the processor time used by its own last paint before then (steadier than the wall clock on a
// busy machine), whether the sign-in screen shows, and, for a signed-in start, when the Corvale
// badge was first drawn (the signed-in window is there, while its pages may still be filling
// from the backend), counted from STARTUP_T0_NS; then the program ends.
// With STARTUP_SIGN_IN="<email> <password>" it instead signs in on the still sign-in screen and
// reports once the signed-in window is still, so that the next start is a signed-in one.

#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QObject>
#include <QSocketNotifier>
#include <QStyleHints>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <ctime>
#include <sys/resource.h>
#include <unistd.h>

namespace {

qint64 realtimeNs()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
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
        , m_signingIn(qEnvironmentVariableIsSet("STARTUP_SIGN_IN"))
    {
        m_paints.reserve(1024);
        if (m_signingIn) {
            // A blinking caret would repaint for ever; this start ends with a still picture.
            QGuiApplication::styleHints()->setCursorFlashTime(0);
            m_quiet.setSingleShot(true);
            connect(&m_quiet, &QTimer::timeout, this, &PaintProbe::signInOrEnd);
            m_quiet.start(5000);
            return;
        }
        m_request = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
        connect(m_request, &QSocketNotifier::activated, this, &PaintProbe::answer);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint || event->type() == QEvent::UpdateRequest) {
            const qint64 now = realtimeNs();
            if (!m_badgeNs && event->type() == QEvent::Paint
                && qstrcmp(watched->metaObject()->className(), "pelorin::shell::CorvaleBadge")
                       == 0) {
                m_badgeNs = now;
                m_cpuAtBadge = cpuMs();
            }
            m_paints.append({now, cpuMs()});
            if (m_signingIn)
                m_quiet.start(1000);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    struct Paint
    {
        qint64 atNs = 0;
        double cpuMs = 0;
    };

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
    static bool signIn()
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

    void signInOrEnd()
    {
        if (!m_signInSent) {
            m_signInSent = true;
            if (signIn()) {
                m_quiet.start(5000);
                return;
            }
        }
        report(m_paints.isEmpty() ? 0 : m_paints.last().atNs);
    }

    void answer()
    {
        char line[64] = {};
        const ssize_t got = ::read(STDIN_FILENO, line, sizeof line - 1);
        m_request->setEnabled(false);
        const QList<QByteArray> words = QByteArray(line, got > 0 ? int(got) : 0).split(' ');
        report(words.size() == 2 && words.at(0) == "report" ? words.at(1).trimmed().toLongLong()
                                                            : 0);
    }

    // lastPaintNs: the last paint seen from outside; the processor time is the one at the last
    // paint of the program's own before it.
    void report(qint64 lastPaintNs)
    {
        double cpuAtLastPaint = -1;
        for (const Paint &paint : std::as_const(m_paints)) {
            if (paint.atNs <= lastPaintNs)
                cpuAtLastPaint = paint.cpuMs;
        }
        const double badgeMs = m_badgeNs && m_startNs ? (m_badgeNs - m_startNs) / 1e6 : -1.0;
        std::printf("cpuMs=%.1f paints=%lld signInShown=%d badgeMs=%.1f badgeCpuMs=%.1f\n",
                    cpuAtLastPaint,
                    qint64(m_paints.size()),
                    int(signInShown()),
                    badgeMs,
                    m_cpuAtBadge);
        std::fflush(stdout);
        QCoreApplication::exit(0);
    }

    qint64 m_startNs = 0;
    bool m_signingIn = false;
    QList<Paint> m_paints;
    qint64 m_badgeNs = 0;
    double m_cpuAtBadge = 0;
    bool m_signInSent = false;
    QTimer m_quiet;
    QSocketNotifier *m_request = nullptr;
};

void installProbe()
{
    auto *probe = new PaintProbe(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(probe);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installProbe)
