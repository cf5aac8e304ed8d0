/*
 * Backs the huddle history list: the base model holds the calls, and this class supplies the key
 * that identifies a call, the test for an unchanged one and the texts that views and screen
 * readers ask for.
 */
#include "huddle_list_model.h"

#include "platform/date_format/date_format.h"

namespace pelorin::convo {

HuddleListModel::HuddleListModel(QObject *parent)
    : RecordListModel([](const HuddleCall &call) { return call.id(); }, parent)
{
    // The three fields compared are the ones the row's texts and icon are made from, so a newly
    // displayed field belongs here too.
    setSame([](const HuddleCall &a, const HuddleCall &b) {
        return a.callerName() == b.callerName() && a.type() == b.type() && a.time() == b.time();
    });
}

QVariant HuddleListModel::recordData(const HuddleCall &call, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
        return call.callerName();
    case Qt::AccessibleTextRole:
        return call.callerName() + QStringLiteral(", ") + subtitleOf(call);
    default:
        return {};
    }
}

bool HuddleListModel::isMissed(const HuddleCall &call)
{
    return call.type().toLower() == QLatin1String("missed");
}

QString HuddleListModel::subtitleOf(const HuddleCall &call)
{
    // The record keeps its zone; the user reads local time.
    return call.type() + QStringLiteral(" • ")
           + platform::DateFormat::formatSkeleton(call.time().toLocalTime(), QStringLiteral("jm"));
}

} // namespace pelorin::convo
