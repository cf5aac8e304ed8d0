#include "global/utils/signal_waiter.h"
#include "global/utils/sleep_while_alive.h"

#include <QObject>
#include <QString>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace std::chrono_literals;
using pelorin::global::SignalWaiter;
using pelorin::global::sleepWhileAlive;

// Awaiting in a condition and on temporaries, in the shapes the program uses: each temporary
// must be built and destroyed exactly once, and each branch must see the awaited value. Under the
// sanitizer pass a temporary destroyed twice is also a reported double free.

namespace {

struct Counts
{
    int made = 0;
    int destroyed = 0;
    int destroyedTwice = 0;
};
Counts counts;

constexpr quint32 liveMark = 0x5eed1e55;

class Tracked
{
public:
    explicit Tracked(QString text)
        : m_text(std::move(text))
    {
        ++counts.made;
    }
    Tracked(const Tracked &other)
        : m_text(other.m_text)
    {
        ++counts.made;
    }
    Tracked(Tracked &&other) noexcept
        : m_text(std::move(other.m_text))
    {
        ++counts.made;
    }
    ~Tracked()
    {
        if (m_mark != liveMark)
            ++counts.destroyedTwice;
        m_mark = 0;
        ++counts.destroyed;
    }
    QString text() const { return m_text; }

private:
    quint32 m_mark = liveMark;
    QString m_text;
};

QCoro::Task<bool> isLong(Tracked value)
{
    co_await sleepWhileAlive(QCoreApplication::instance(), 0ms);
    co_return value.text().size() > 3;
}

QCoro::Task<QString> joined(QString text)
{
    co_await sleepWhileAlive(QCoreApplication::instance(), 0ms);
    co_return text + QStringLiteral("!");
}

QCoro::Task<bool> applied(std::function<QString(QString)> change, QString text)
{
    co_await sleepWhileAlive(QCoreApplication::instance(), 0ms);
    co_return change(text) == QStringLiteral("done: ") + text;
}

struct Seen
{
    bool finished = false;
    QStringList steps;
};

QCoro::Task<> awaitInConditions(QObject *owner, QObject *gone, Seen *seen)
{
    if (!co_await sleepWhileAlive(owner, 0ms))
        seen->steps << QStringLiteral("owner gone");
    else
        seen->steps << QStringLiteral("elapsed");
    gone->deleteLater();
    if (!co_await sleepWhileAlive(gone, 1h))
        seen->steps << QStringLiteral("gone");
    if (co_await isLong(Tracked(QStringLiteral("long text"))))
        seen->steps << QStringLiteral("long");
    if (co_await isLong(Tracked(QStringLiteral("ab"))) || seen->steps.size() == 3)
        seen->steps << QStringLiteral("short or third");
    const QString prefix = QStringLiteral("a");
    seen->steps << co_await joined(prefix + QStringLiteral(" joined ") + QString::number(2));
    const QString name = QStringLiteral("member");
    if (co_await applied([](QString text) { return QStringLiteral("done: ") + text; },
                         name + QStringLiteral(" added")))
        seen->steps << QStringLiteral("applied");
    try {
        if (co_await isLong(Tracked(QStringLiteral("inside try"))))
            throw std::runtime_error("thrown after an awaited condition");
    } catch (const std::exception &error) {
        seen->steps << QString::fromUtf8(error.what());
    }
    seen->finished = true;
}

// Written as `if (co_await SignalWaiter(timer, &QTimer::timeout))` this crashes when the signal
// comes (GCC 12.2 resumes a handle the temporary awaiter no longer holds): the awaited value is
// bound to a variable first, as everywhere in the program.
QCoro::Task<> awaitASignalThenBranch(QTimer *timer, Seen *seen)
{
    const bool fired = co_await SignalWaiter(timer, &QTimer::timeout);
    if (fired)
        seen->steps << QStringLiteral("fired");
    seen->finished = true;
}

} // namespace

class CoroutineAwaitTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { counts = {}; }

    void awaitsInConditionsAndOnTemporariesOnce()
    {
        QObject owner;
        Seen seen;
        // Deleted by the coroutine while it waits on it.
        awaitInConditions(&owner, new QObject, &seen);
        QTRY_VERIFY(seen.finished);
        const QStringList expected{QStringLiteral("elapsed"),
                                   QStringLiteral("gone"),
                                   QStringLiteral("long"),
                                   QStringLiteral("short or third"),
                                   QStringLiteral("a joined 2!"),
                                   QStringLiteral("applied"),
                                   QStringLiteral("thrown after an awaited condition")};
        QCOMPARE(seen.steps, expected);
        QCOMPARE(counts.destroyedTwice, 0);
        QCOMPARE(counts.destroyed, counts.made);
    }

    void awaitsATemporaryAwaiterBoundFirst()
    {
        QTimer timer;
        timer.setSingleShot(true);
        Seen seen;
        awaitASignalThenBranch(&timer, &seen);
        timer.start(0);
        QTRY_VERIFY(seen.finished);
        QCOMPARE(seen.steps, QStringList{QStringLiteral("fired")});
    }
};

QTEST_GUILESS_MAIN(CoroutineAwaitTest)
#include "coroutine_await_test.moc"
