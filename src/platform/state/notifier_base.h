#pragma once

#include "platform/state/ref.h"

#include <QObject>

namespace pelorin::platform {

namespace detail {
class NotifierSink;
template <typename N>
class NotifierElement;
} // namespace detail

/// Untyped part of Notifier: the link to the owning holder. A notifier is a QObject so that its
/// member coroutines can guard themselves with a QPointer: after each co_await, return when the
/// pointer is null (the holder dropped the notifier).
class NotifierBase : public QObject
{
    Q_OBJECT

public:
    ~NotifierBase() override;

    /// Whether the notifier still belongs to its holder; false once the holder discarded it
    /// (invalidation, disposal), after which setState changes nothing anyone sees.
    bool isAttached() const { return m_sink != nullptr; }

protected:
    explicit NotifierBase(Ref ref);

    /// The notifier's handle into its container, for reading and watching other holders.
    const Ref &ref() const { return m_ref; }

    detail::NotifierSink *sink() const { return m_sink; }

private:
    template <typename N>
    friend class detail::NotifierElement;

    Ref m_ref;
    detail::NotifierSink *m_sink = nullptr;
};

} // namespace pelorin::platform
