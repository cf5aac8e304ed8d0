#pragma once

namespace pelorin::platform::detail {

/// Where a notifier reports its state changes: the holder that owns it.
class NotifierSink
{
public:
    virtual void notifierChanged(const void *previous, const void *next) = 0;

protected:
    ~NotifierSink() = default;
};

} // namespace pelorin::platform::detail
