#include "global/services/reply_watch.h"

#include <QNetworkReply>

#include <algorithm>

namespace pelorin::global {

ReplyWatch::ReplyWatch(QNetworkReply *reply, Limits limits)
    : QObject(reply)
    , m_reply(reply)
    , m_limits(limits)
{
    for (QTimer *timer : {&m_headTimer, &m_stallTimer, &m_wholeTimer})
        timer->setSingleShot(true);
    connect(&m_headTimer, &QTimer::timeout, this, &ReplyWatch::headLate);
    connect(&m_stallTimer, &QTimer::timeout, this, &ReplyWatch::stalled);
    connect(&m_wholeTimer, &QTimer::timeout, this, &ReplyWatch::late);
    connect(reply, &QNetworkReply::metaDataChanged, this, &ReplyWatch::headArrived);
    connect(reply, &QNetworkReply::readyRead, this, &ReplyWatch::takeBody);
    connect(reply, &QNetworkReply::downloadProgress, this, &ReplyWatch::progressed);
    connect(reply, &QNetworkReply::uploadProgress, this, &ReplyWatch::restartStall);
    connect(reply, &QNetworkReply::finished, this, &ReplyWatch::ended);
    // Without a read-ahead limit the network thread reads on as fast as the socket gives, and
    // Qt reports the new data only once the thread's queued hand-overs are drained: hundreds of
    // megabytes can be held before the first count.
    reply->setReadBufferSize(m_limits.readAheadBytes);
    // The head limit covers the wait for status and headers only, not the body.
    if (m_limits.head)
        m_headTimer.start(*m_limits.head);
    // Unlike the stall limit, a byte now and then does not move it.
    if (m_limits.whole)
        m_wholeTimer.start(*m_limits.whole);
    restartStall();
}

void ReplyWatch::headArrived()
{
    m_headTimer.stop();
    restartStall();
    // A declared length over the cap is refused before its body comes.
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && length.toLongLong() > m_limits.maxBytes)
        cutWith(Cut::TooLarge);
}

void ReplyWatch::takeBody()
{
    // The body is taken as it arrives and counted against the cap at each arrival, declared
    // length or not; the progress report is a backstop.
    if (!m_reply->isOpen() || m_cut != Cut::None)
        return;
    const qint64 held = m_body.size() + m_reply->bytesAvailable();
    m_largestHeld = std::max(m_largestHeld, held);
    if (held > m_limits.maxBytes) {
        cutWith(Cut::TooLarge);
        return;
    }
    m_body.append(m_reply->readAll());
    restartStall();
}

void ReplyWatch::progressed(qint64 received, qint64 total)
{
    if (received > m_limits.maxBytes || total > m_limits.maxBytes)
        cutWith(Cut::TooLarge);
    else
        restartStall();
}

void ReplyWatch::restartStall()
{
    // Any progress either way starts the stall limit again.
    if (m_cut == Cut::None && !m_reply->isFinished())
        m_stallTimer.start(m_limits.transfer);
}

void ReplyWatch::ended()
{
    m_headTimer.stop();
    m_stallTimer.stop();
    m_wholeTimer.stop();
}

void ReplyWatch::cutWith(Cut why)
{
    if (m_cut != Cut::None)
        return;
    m_cut = why;
    ended();
    m_reply->abort();
}

} // namespace pelorin::global
