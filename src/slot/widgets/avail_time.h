#pragma once

#include <QTime>
#include <QWidget>

#include <optional>

class QPushButton;

namespace pelorin::slot {

/// A row of a start-time and an end-time box; tapping a box opens the time picker at the
/// current time of day and shows the picked time. The two times are independent.
class AvailTime : public QWidget
{
    Q_OBJECT

public:
    /// The start box's text while no start time is chosen.
    static const QString defaultStartText;
    /// The end box's text while no end time is chosen.
    static const QString defaultEndText;

    explicit AvailTime(QWidget *parent = nullptr);

    std::optional<QTime> startTime() const { return m_start; }
    std::optional<QTime> endTime() const { return m_end; }
    QPushButton *startBox() const { return m_startBox; }
    QPushButton *endBox() const { return m_endBox; }

private:
    void redraw();

    std::optional<QTime> m_start;
    std::optional<QTime> m_end;
    QPushButton *m_startBox = nullptr;
    QPushButton *m_endBox = nullptr;
};

} // namespace pelorin::slot
