#pragma once

#include <QList>
#include <QString>

namespace pelorin::slot {

/// A way of meeting that the new-event dialog offers: a name and an icon-font glyph name.
struct MeetingType
{
    QString name;
    QString iconName;

    /// "In-person" (person icon) and "Zoom" (video camera), in this order.
    static QList<MeetingType> offered();

    friend bool operator==(const MeetingType &, const MeetingType &) = default;
};

} // namespace pelorin::slot
