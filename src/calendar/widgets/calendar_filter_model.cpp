/*
 * Hides the source rows whose event CalendarFilter::accepts turns down for the chosen calendar
 * value, which starts as the unified one.
 */
#include "calendar_filter_model.h"

#include "calendar/models/calendar_filter.h"
#include "calendar_event_model.h"

namespace pelorin::calendar {

CalendarFilterModel::CalendarFilterModel(QObject *parent)
    : QSortFilterProxyModel(parent)
    , m_selectedCalendar(CalendarFilter::unified())
{}

void CalendarFilterModel::setSelectedCalendar(const QString &value)
{
    // The screen sets the value on each applyState, so an unchanged one must not cause a refilter.
    if (value == m_selectedCalendar)
        return;
    m_selectedCalendar = value;
    invalidateRowsFilter();
}

bool CalendarFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
    const auto event = index.data(CalendarEventModel::EventRole).value<CalendarEvent>();
    return CalendarFilter::accepts(event, m_selectedCalendar);
}

} // namespace pelorin::calendar
