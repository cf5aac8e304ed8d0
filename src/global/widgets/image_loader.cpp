/*
 * Fetches pictures over HTTP as coroutines and hands back decoded images, with an empty image
 * standing for refusal or failure. A load checks the address, looks in the cache, and only then
 * goes to fetch, which enforces the byte and time caps and passes the body to decode; the result
 * is cached on the way back. The callback form wraps the same path. Since the loader, the reply or
 * the receiver can be destroyed while a coroutine is suspended, each is held through a QPointer
 * and checked after the wait.
 */
#include "image_loader.h"

#include "global/utils/pending_work.h"
#include "global/utils/signal_waiter.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageReader>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

#include <memory>

namespace pelorin::global {

namespace {

Q_LOGGING_CATEGORY(lcImages, "pelorin.images")

// Decoded size limits: a small compressed file can still expand into a huge bitmap.
constexpr qint64 maxPixels = 40'000'000;
// Cache costs are counted in KiB, so this is 48 MiB of decoded pixels; a 1000 by 1000 image at 4
// bytes a pixel costs 3906.
constexpr int cacheCostKib = 48 * 1024;

struct ReplyDeleter
{
    // Deferred because the coroutine can resume from inside the reply's own finished signal, where
    // deleting it at once would destroy the sender.
    void operator()(QNetworkReply *reply) const { reply->deleteLater(); }
};

} // namespace

ImageLoader::ImageLoader(QObject *parent)
    : QObject(parent)
    , m_network(new QNetworkAccessManager(this))
    , m_cache(cacheCostKib)
{
    // No cookie jar sharing, no credentials: the manager is ours alone.
    m_network->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

ImageLoader *ImageLoader::shared()
{
    // A QPointer, so it turns null when the post routine deletes the loader.
    static QPointer<ImageLoader> instance;
    if (!instance) {
        instance = new ImageLoader;
        // Gone while the application object still stands: its network thread, left running as
        // the object's children are deleted, could deliver an event to an application that is
        // no longer there.
        qAddPostRoutine([] { delete instance; });
    }
    return instance;
}

bool ImageLoader::isAllowed(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

QImage ImageLoader::decode(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return {};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    // The size is read before decoding, and widened to 64 bits so the product cannot overflow:
    // 8000 by 5000 is exactly the limit and passes, 8000 by 6000 is refused. When the format
    // reports no size, reading goes ahead.
    if (size.isValid() && qint64(size.width()) * size.height() > maxPixels)
        return {};
    QImage image;
    if (!reader.read(&image))
        return {};
    return image;
}

QCoro::Task<QImage> ImageLoader::load(QUrl url)
{
    if (!isAllowed(url)) {
        qCDebug(lcImages) << "Refused picture address with scheme" << url.scheme();
        co_return QImage();
    }
    const QString key = url.toString(QUrl::FullyEncoded);
    if (const QImage *hit = m_cache.object(key))
        co_return *hit;
    QPointer<ImageLoader> self(this);
    QImage image;
    try {
        image = co_await fetch(url);
    } catch (const std::exception &e) {
        qCDebug(lcImages) << "Picture load failed:" << e.what();
        co_return QImage();
    }
    // The loader may have gone during the wait; the image is still returned, but the cache is
    // touched only if the loader lives.
    if (self && !image.isNull()) {
        // Images under 1 KiB would round down to no cost, so they count as 1.
        const qint64 cost = std::max<qint64>(1, image.sizeInBytes() / 1024);
        if (cost < cacheCostKib)
            self->m_cache.insert(key, new QImage(image), cost);
    }
    co_return image;
}

QCoro::Task<QImage> ImageLoader::fetch(QUrl url)
{
    const PendingWork::Scope pending;
    QNetworkRequest request(url);
    request.setMaximumRedirectsAllowed(5);
    request.setTransferTimeout(int(m_timeout.count()));
    request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setRawHeader("Accept", "image/*");

    std::unique_ptr<QNetworkReply, ReplyDeleter> reply(m_network->get(request));
    QNetworkReply *raw = reply.get();
    // Copied, so a later setMaxBytes does not affect a load already running.
    const qint64 cap = m_maxBytes;
    const auto tooLarge = [raw, cap]() {
        const QVariant length = raw->header(QNetworkRequest::ContentLengthHeader);
        return (length.isValid() && length.toLongLong() > cap) || raw->bytesAvailable() > cap;
    };
    // Stops a body whose announced length is over the cap before it is downloaded; the abort ends
    // the wait below with an error.
    connect(raw, &QNetworkReply::metaDataChanged, raw, [raw, tooLarge]() {
        if (tooLarge())
            raw->abort();
    });
    connect(raw, &QNetworkReply::downloadProgress, raw, [raw, cap](qint64 received, qint64) {
        if (received > cap)
            raw->abort();
    });
    // The transfer timeout only counts silence; this caps the whole load.
    QTimer::singleShot(m_timeout, raw, [raw]() { raw->abort(); });

    const QPointer<QNetworkReply> guard(raw);
    if (!raw->isFinished())
        co_await SignalWaiter(raw, &QNetworkReply::finished);
    // This must come before raw is used again; release keeps the smart pointer from calling
    // deleteLater on a reply already destroyed.
    if (!guard) {
        // Deleted with the loader's network manager.
        reply.release();
        co_return QImage();
    }
    if (raw->error() != QNetworkReply::NoError) {
        qCDebug(lcImages) << "Picture load from" << url.host() << "failed:" << raw->error();
        co_return QImage();
    }
    // Redirects may have led elsewhere, so the final address is checked too.
    if (!isAllowed(raw->url()))
        co_return QImage();
    // Asking for one byte beyond the cap tells a body of exactly the cap, which is accepted, from
    // a longer one.
    const QByteArray body = raw->read(cap + 1);
    if (body.size() > cap)
        co_return QImage();
    co_return decode(body);
}

void ImageLoader::load(const QUrl &url, QObject *context, std::function<void(const QImage &)> done)
{
    deliver(url, QPointer<QObject>(context), std::move(done));
}

// Pointer and callback are taken by value so that they live in the coroutine frame across the
// wait.
QCoro::Task<>
ImageLoader::deliver(QUrl url, QPointer<QObject> context, std::function<void(const QImage &)> done)
{
    const QImage image = co_await load(url);
    if (context && done)
        done(image);
}

} // namespace pelorin::global
