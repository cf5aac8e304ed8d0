#pragma once

#include "slot/models/schedule_day.h"
#include "slot/widgets/overlay_dialog.h"

class QToolButton;

namespace pelorin::global {
class ToggleSwitch;
}

namespace pelorin::slot {

class AvailTime;
class ButtonSave;

/// "My Availability": the weekly schedule, one row per day with its time boxes and a switch
/// that turns the day on or off. "Update" does nothing; nothing survives closing.
class DialogSchedule : public OverlayDialog
{
    Q_OBJECT

public:
    explicit DialogSchedule(QWidget *origin);

    /// The days as the switches have set them.
    const QList<ScheduleDay> &days() const { return m_days; }
    QList<global::ToggleSwitch *> switches() const { return m_switches; }
    QList<AvailTime *> timeRows() const { return m_times; }
    ButtonSave *updateButton() const { return m_update; }
    QToolButton *closeButton() const { return m_close; }

private:
    QList<ScheduleDay> m_days;
    QList<global::ToggleSwitch *> m_switches;
    QList<AvailTime *> m_times;
    ButtonSave *m_update = nullptr;
    QToolButton *m_close = nullptr;
};

} // namespace pelorin::slot
