#pragma once

#include "global/widgets/image_loader.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QUrl>

namespace pelorin::convo {

/// The pictures of a message list (attachments and senders' pictures), loaded once each
/// through the image loader and kept for the list's life.
class MessageImageStore : public QObject
{
    Q_OBJECT

public:
    enum class State { Loading, Ready, Failed };

    explicit MessageImageStore(QObject *parent = nullptr);

    /// Uses another loader than the shared one (tests).
    void setImageLoader(global::ImageLoader *loader) { m_loader = loader; }
    /// The state of the picture at url; the first call starts its load. A refused address is
    /// Failed at once.
    State state(const QUrl &url);
    /// The loaded picture, or a null image.
    QImage image(const QUrl &url) const { return m_images.value(url.toString()); }
    /// Puts a picture in place of a load (tests and the benchmark).
    void insert(const QUrl &url, const QImage &image);

Q_SIGNALS:
    /// A picture finished loading (or failed).
    void imageSettled(const QUrl &url);

private:
    QPointer<global::ImageLoader> m_loader;
    QHash<QString, State> m_states;
    QHash<QString, QImage> m_images;
};

} // namespace pelorin::convo
