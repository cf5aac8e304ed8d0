/*
 * Supplies the fixed choices of meeting, each paired with its glyph name.
 */
#include "meeting_type.h"

namespace pelorin::slot {

QList<MeetingType> MeetingType::offered()
{
    return {
        {QStringLiteral("In-person"), QStringLiteral("account")},
        {QStringLiteral("Zoom"), QStringLiteral("video")},
    };
}

} // namespace pelorin::slot
