/*
 * Holds the events as rows and finds them by id: rowOfEvent gives the first match, and
 * replaceEvent and moveEvent change the row it returns. Readers such as the filter and the grids
 * take a whole event through EventRole.
 */
#include "calendar_event_model.h"

#include "event_card_painter.h"

#include <QSet>

namespace pelorin::calendar {

CalendarEventModel::CalendarEventModel(const QList<CalendarEvent> &events, QObject *parent)
    : KeyedListModel(parent)
{
    setValues(events);
}

QVariant CalendarEventModel::valueData(const CalendarEvent &event, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return EventCardPainter::cardText(event);
    case EventRole:
        return QVariant::fromValue(event);
    case IdRole:
        return event.id;
    case CalendarIdRole:
        return event.calendarId;
    default:
        return {};
    }
}

QHash<int, QByteArray> CalendarEventModel::roleNames() const
{
    // Starts from the base names, so the roles named there stay available.
    QHash<int, QByteArray> names = KeyedListModel::roleNames();
    names.insert(EventRole, "event");
    names.insert(IdRole, "id");
    names.insert(CalendarIdRole, "calendarId");
    return names;
}

int CalendarEventModel::rowOfEvent(const QString &id) const
{
    return firstRowWhere([&id](const CalendarEvent &event) { return event.id == id; });
}

QSet<QString> CalendarEventModel::ids() const
{
    // A set, so events that share an id count once.
    QSet<QString> result;
    for (const global::KeyedRow<CalendarEvent> &row : records())
        result.insert(row.value.id);
    return result;
}

bool CalendarEventModel::replaceEvent(const QString &id, const CalendarEvent &event)
{
    const int row = rowOfEvent(id);
    if (row < 0)
        return false;
    replaceValue(row, event);
    return true;
}

bool CalendarEventModel::moveEvent(const QString &id, const QDateTime &slot)
{
    const int row = rowOfEvent(id);
    if (row < 0)
        return false;
    // The moved event goes back into the same row, so the list order, and with it the order the
    // grids read, stays.
    replaceValue(row, valueAt(row).movedTo(slot));
    return true;
}

} // namespace pelorin::calendar
