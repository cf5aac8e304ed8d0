#pragma once

#include "calendar_grid_view.h"

namespace pelorin::calendar {

/// The day view (24 hour rows of one day) or the week view (a day header over 24 hour rows of
/// seven day cells, Monday to Sunday): events are drawn at their start hour, one over the other,
/// and can be dragged onto another hour, keeping their length.
class HourGridView : public CalendarGridView
{
    Q_OBJECT

public:
    enum class Mode { Day, Week };

    HourGridView(Mode mode, const platform::Clock &clock, QWidget *parent = nullptr);

    Mode mode() const { return m_mode; }
    /// Width of the hour column at the left.
    static constexpr int hourColumnWidth = 40;
    /// Height of the week view's day header.
    static constexpr int weekHeaderHeight = 40;
    /// The heading of a week-view day column: weekday abbreviation, line break, two-digit day.
    static QString dayHeading(QDate date);

    int slotCount() const override;
    QDateTime slotTime(int slot) const override;

    /// Where the working day starts: the hour a view with no earlier event opens at.
    static constexpr int workdayStartHour = 7;
    /// The hour the view opens at: the first event's of the days shown, else workdayStartHour.
    int openingHour() const;
    /// Scrolls the opening hour to the top.
    void scrollToOpeningHour();

protected:
    int contentHeight() const override;
    QRect slotRect(int slot) const override;
    bool belongsToSlot(const CalendarEvent &event, int slot) const override;
    QList<Card> layoutCards(int slot, const QList<CalendarEvent> &events) const override;
    void paintSlot(QPainter &painter,
                   int slot,
                   const QRect &rect,
                   const QList<CalendarEvent> &events) override;
    void paintDecorations(QPainter &painter, const QRect &visible) override;
    int neighbourSlot(int slot, int columns, int rows) const override;
    int slotOfTime(const QDateTime &time) const override;
    QString slotLabel(int slot) const override;
    bool allowsDrag() const override { return true; }
    int headerHeight() const override;
    void paintHeader(QPainter &painter, const QRect &rect) override;

private:
    int columns() const;
    int rowHeight() const;
    QRect columnRect(int column, int top, int height) const;

    Mode m_mode;
};

} // namespace pelorin::calendar
