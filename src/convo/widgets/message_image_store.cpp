/*
 * Loads each picture once, keyed by its address as text, and reports the outcome through
 * `imageSettled`. A failed load stays failed: later calls get that state back instead of asking
 * the loader again.
 */
#include "message_image_store.h"

namespace pelorin::convo {

MessageImageStore::MessageImageStore(QObject *parent)
    : QObject(parent)
{}

MessageImageStore::State MessageImageStore::state(const QUrl &url)
{
    const QString key = url.toString();
    const auto found = m_states.constFind(key);
    if (found != m_states.constEnd())
        return *found;
    if (!global::ImageLoader::isAllowed(url)) {
        m_states.insert(key, State::Failed);
        return State::Failed;
    }
    m_states.insert(key, State::Loading);
    global::ImageLoader *loader = m_loader ? m_loader.data() : global::ImageLoader::shared();
    loader->load(url, this, [this, url, key](const QImage &image) {
        m_states.insert(key, image.isNull() ? State::Failed : State::Ready);
        if (!image.isNull())
            m_images.insert(key, image);
        emit imageSettled(url);
    });
    // Read back from the map, because a loader that calls back at once has already replaced
    // Loading with the outcome.
    return m_states.value(key);
}

void MessageImageStore::insert(const QUrl &url, const QImage &image)
{
    const QString key = url.toString();
    m_states.insert(key, image.isNull() ? State::Failed : State::Ready);
    m_images.insert(key, image);
    emit imageSettled(url);
}

} // namespace pelorin::convo
