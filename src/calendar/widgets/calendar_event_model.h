#pragma once

#include "calendar/models/calendar_event.h"
#include "global/models/keyed_list_model.h"

#include <QList>
#include <QSet>

namespace pelorin::calendar {

/// The screen's event list as an item model; the views and the filter read it, the drop rule
/// and the editor's save write it by row changes and inserts. Events may share an id; each
/// keeps its row.
class CalendarEventModel : public global::KeyedListModel<CalendarEvent>
{
    Q_OBJECT

public:
    enum Role { EventRole = Qt::UserRole + 1, IdRole, CalendarIdRole };

    explicit CalendarEventModel(const QList<CalendarEvent> &events, QObject *parent = nullptr);

    QHash<int, QByteArray> roleNames() const override;

    /// The events in list order.
    QList<CalendarEvent> events() const { return values(); }
    /// The row of the first event with id, or -1.
    int rowOfEvent(const QString &id) const;
    /// The ids of all events.
    QSet<QString> ids() const;

    /// Puts event in place of the first event with id; returns false when there is none.
    bool replaceEvent(const QString &id, const CalendarEvent &event);
    /// Appends event to the end of the list.
    void appendEvent(const CalendarEvent &event) { appendValue(event); }
    /// Moves the first event with id to start at slot, keeping its length and its place in the
    /// list; returns false when there is none.
    bool moveEvent(const QString &id, const QDateTime &slot);

protected:
    QVariant valueData(const CalendarEvent &event, int role) const override;
};

} // namespace pelorin::calendar
