#include "calendar_event_model.h"

#include "event_card_painter.h"

#include <QSet>

namespace pelorin::calendar {

CalendarEventModel::CalendarEventModel(QList<CalendarEvent> events, QObject *parent)
    : QAbstractListModel(parent)
    , m_events(std::move(events))
{}

int CalendarEventModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_events.size());
}

QVariant CalendarEventModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const CalendarEvent &event = m_events.at(index.row());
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
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(EventRole, "event");
    names.insert(IdRole, "id");
    names.insert(CalendarIdRole, "calendarId");
    return names;
}

int CalendarEventModel::rowOfId(const QString &id) const
{
    for (qsizetype row = 0; row < m_events.size(); ++row) {
        if (m_events.at(row).id == id)
            return int(row);
    }
    return -1;
}

QSet<QString> CalendarEventModel::ids() const
{
    QSet<QString> result;
    for (const CalendarEvent &event : m_events)
        result.insert(event.id);
    return result;
}

bool CalendarEventModel::replaceEvent(const QString &id, const CalendarEvent &event)
{
    const int row = rowOfId(id);
    if (row < 0)
        return false;
    m_events[row] = event;
    const QModelIndex changed = index(row);
    Q_EMIT dataChanged(changed, changed);
    return true;
}

void CalendarEventModel::appendEvent(const CalendarEvent &event)
{
    const int row = int(m_events.size());
    beginInsertRows({}, row, row);
    m_events.append(event);
    endInsertRows();
}

bool CalendarEventModel::moveEvent(const QString &id, const QDateTime &slot)
{
    const int row = rowOfId(id);
    if (row < 0)
        return false;
    return replaceEvent(id, m_events.at(row).movedTo(slot));
}

} // namespace pelorin::calendar
