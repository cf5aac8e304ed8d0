#pragma once

#include <QByteArray>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <optional>

class QNetworkReply;

namespace pelorin::global {

/// Watches one reply of HttpClient until it ends: takes its body as it arrives, counting it
/// against the size cap at each arrival, and cuts it when its head, the next byte either way or
/// its end as a whole does not come in time. A child of the reply.
class ReplyWatch : public QObject
{
    Q_OBJECT

public:
    /// Why the watch cut the reply.
    enum class Cut { None, NoHead, Stalled, Late, TooLarge };

    struct Limits
    {
        /// The wait for the status and headers; none waits as long as bytes move.
        std::optional<std::chrono::milliseconds> head;
        /// The longest time without a byte going either way.
        std::chrono::milliseconds transfer{0};
        /// The longest the request may take as a whole, however its bytes trickle in.
        std::optional<std::chrono::milliseconds> whole;
        /// The largest body taken.
        qint64 maxBytes = 0;
        /// The most the network thread reads ahead of what was taken.
        qint64 readAheadBytes = 0;
    };

    ReplyWatch(QNetworkReply *reply, Limits limits);

    Cut cut() const { return m_cut; }
    /// Takes what came after the last arrival; called once the reply has ended.
    void takeRest() { takeBody(); }
    /// The body taken, handed over.
    QByteArray body() && { return std::move(m_body); }
    qint64 bodySize() const { return m_body.size(); }
    /// The most reply bytes held at once: the body taken and what waited to be taken.
    qint64 largestHeld() const { return m_largestHeld; }

private Q_SLOTS:
    void headArrived();
    void takeBody();
    void progressed(qint64 received, qint64 total);
    void restartStall();
    void ended();
    void headLate() { cutWith(Cut::NoHead); }
    void stalled() { cutWith(Cut::Stalled); }
    void late() { cutWith(Cut::Late); }

private:
    void cutWith(Cut why);

    QNetworkReply *m_reply;
    Limits m_limits;
    QTimer m_headTimer;
    QTimer m_stallTimer;
    QTimer m_wholeTimer;
    QByteArray m_body;
    qint64 m_largestHeld = 0;
    Cut m_cut = Cut::None;
};

} // namespace pelorin::global
