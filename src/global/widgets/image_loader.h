#pragma once

#include <QCache>
#include <QCoro/QCoroTask>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <chrono>
#include <functional>

class QNetworkAccessManager;

namespace pelorin::global {

/// Loads pictures from the network for display: http and https only, no authentication header
/// or cookies, size and time capped, decoded images kept in a small LRU cache. A refusal or
/// failure gives an empty image; nothing throws.
class ImageLoader : public QObject
{
    Q_OBJECT

public:
    explicit ImageLoader(QObject *parent = nullptr);

    /// The loader every widget uses unless given another; deleted as the application object goes.
    static ImageLoader *shared();
    /// True for an http or https address with a host; everything else is refused.
    static bool isAllowed(const QUrl &url);
    /// Decodes image bytes (for pictures the program has as bytes); empty when not an image or
    /// too large to decode safely.
    static QImage decode(const QByteArray &bytes);

    /// The decoded picture at url, from the cache when there; an empty image on any failure.
    QCoro::Task<QImage> load(QUrl url);
    /// Loads url and calls done with the result, unless context is destroyed first; may call
    /// done before returning when the picture is cached or refused.
    void load(const QUrl &url, QObject *context, std::function<void(const QImage &)> done);

    /// Largest body accepted, in bytes (default 5 MiB).
    void setMaxBytes(qint64 bytes) { m_maxBytes = bytes; }
    /// Largest body accepted, in bytes.
    qint64 maxBytes() const { return m_maxBytes; }
    /// Longest time a load may take (default 15 s).
    void setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }
    /// Longest time a load may take.
    std::chrono::milliseconds timeout() const { return m_timeout; }
    /// Drops every cached picture.
    void clearCache() { m_cache.clear(); }
    /// Number of pictures in the cache.
    int cachedCount() const { return int(m_cache.count()); }

private:
    QCoro::Task<>
    deliver(QUrl url, QPointer<QObject> context, std::function<void(const QImage &)> done);
    QCoro::Task<QImage> fetch(QUrl url);

    QNetworkAccessManager *m_network = nullptr;
    QCache<QString, QImage> m_cache;
    qint64 m_maxBytes = 5 * 1024 * 1024;
    std::chrono::milliseconds m_timeout{15000};
};

} // namespace pelorin::global
