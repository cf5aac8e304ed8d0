#pragma once

#include <QSortFilterProxyModel>

namespace pelorin::calendar {

/// The events the calendar filter lets through, in list order (the proxy never sorts).
class CalendarFilterModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit CalendarFilterModel(QObject *parent = nullptr);

    /// The filter value: "unified" or a calendar id.
    QString selectedCalendar() const { return m_selectedCalendar; }
    /// Changes the filter value and refilters.
    void setSelectedCalendar(const QString &value);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    QString m_selectedCalendar;
};

} // namespace pelorin::calendar
