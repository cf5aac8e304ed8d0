#pragma once

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QList>

class QWidget;

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::board {

/// Storing a new order of one type's statuses: every status of the order gets its index as
/// position, one request after the other, then the statuses reload. A request that fails ends
/// the run there; the statuses reload all the same, so the view shows what was stored, and the
/// nearest frame's message bar says so.
class StatusReorder
{
public:
    static QCoro::Task<>
    save(QWidget *origin, platform::ProviderContainer &container, QList<QJsonObject> order);
};

} // namespace pelorin::board
