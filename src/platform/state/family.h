#pragma once

#include "platform/state/detail/provider_definition.h"
#include "platform/state/provider_container.h"

#include <QString>

#include <functional>
#include <memory>
#include <utility>

namespace pelorin::platform {

/// Shorthand for a family key compared by identity: a record equals only itself, so every
/// freshly made key names a new entry (one-shot requests).
template <typename Record>
using Identity = std::shared_ptr<const Record>;

/// A family of holders of kind Kind (Provider<T>, StateProvider<T>, FutureProvider<T>,
/// NotifierProvider<N>), one per key. Keys need operator== and qHash or std::hash. Entries of an
/// auto-dispose family are dropped one by one when their last watcher goes.
/// `inline const Family<FutureProvider<QJsonObject>, QString> boardProvider{"board", &loadBoard};`
/// with `QCoro::Task<QJsonObject> loadBoard(Ref ref, QString boardId)`.
template <typename Kind, typename Key>
class Family
{
public:
    using Compute = std::function<typename Kind::Result(Ref &, const Key &)>;

    /// Declares the family name whose entry for key is made by compute(ref, key).
    Family(QString name, Compute compute, Lifetime lifetime = KeepAlive)
        : m_shared(
            std::make_shared<const Shared>(Shared{std::move(name), lifetime, std::move(compute)}))
    {}

    /// The holder for key; equal keys name the same holder.
    Kind operator()(Key key) const
    {
        auto definition = std::make_shared<typename Kind::Definition>();
        definition->name = m_shared->name;
        definition->lifetime = m_shared->lifetime;
        // Not a coroutine itself: it only calls compute, which copies the key into its frame.
        // Holding the family keeps its identity alive as long as any entry exists.
        definition->compute = [shared = m_shared, key](Ref &ref) {
            return shared->compute(ref, key);
        };
        definition->id.origin = m_shared.get();
        definition->id.key = std::make_shared<const detail::KeyHolder<Key>>(std::move(key));
        return Kind(std::shared_ptr<const typename Kind::Definition>(std::move(definition)));
    }

    /// The family's name, for messages.
    const QString &name() const { return m_shared->name; }
    /// Internal: identity shared by all entries.
    const void *origin() const { return m_shared.get(); }

    /// Internal: compute bound to one key.
    static typename Kind::Compute bind(Compute compute, Key key)
    {
        return [compute = std::move(compute), key = std::move(key)](Ref &ref) {
            return compute(ref, key);
        };
    }

private:
    struct Shared
    {
        QString name;
        Lifetime lifetime;
        Compute compute;
    };

    std::shared_ptr<const Shared> m_shared;
};

} // namespace pelorin::platform
