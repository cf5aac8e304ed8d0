#pragma once

#include "calendar_grid_view.h"

namespace pelorin::calendar {

/// The month view: a scrolling grid of seven columns (Monday to Sunday) of square day cells
/// after the month's leading blanks, each with its day number, the cards of its first two
/// events and a "+n more" line; today's cell is light grey. Nothing can be dragged here.
class MonthGridView : public CalendarGridView
{
    Q_OBJECT

public:
    explicit MonthGridView(const platform::Clock &clock, QWidget *parent = nullptr);

    /// How many cards a day cell shows.
    static constexpr int maxCards = 2;
    /// The line under the cards of a day with eventCount events: "+n more", or empty.
    static QString moreText(qsizetype eventCount);

    int slotCount() const override;
    QDateTime slotTime(int slot) const override;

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
    QColor cardBase(int slot) const override;
    int neighbourSlot(int slot, int columns, int rows) const override;
    int slotOfTime(const QDateTime &time) const override;
    QString slotLabel(int slot) const override;

private:
    int cellSize() const;
    // The grid's height with cells of that size.
    int heightFor(int cell) const;
    int rowCount() const;
    bool isToday(int slot) const;
    static QFont numberFont(bool bold);
    static QFont moreFont();
};

} // namespace pelorin::calendar
