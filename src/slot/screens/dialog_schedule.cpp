/*
 * Builds a dialog with one row per day over an editable copy of the work week. A row's switch
 * starts from its entry in m_days and writes each change back to that entry. m_days, m_times and
 * m_switches run in parallel: the same index means the same day in each of them, so rows must be
 * added to all three in step.
 */
#include "dialog_schedule.h"

#include "global/widgets/icon_font.h"
#include "global/widgets/icon_tool_button.h"
#include "global/widgets/plain_label.h"
#include "global/widgets/theme.h"
#include "global/widgets/toggle_switch.h"
#include "slot/widgets/avail_time.h"
#include "slot/widgets/button_save.h"
#include "slot/widgets/slot_look.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace pelorin::slot {

namespace {
constexpr qreal switchScale = 0.8;
// One width for the day names, so the time boxes start at the same place in each row.
constexpr int dayColumnWidth = 96;
} // namespace

DialogSchedule::DialogSchedule(QWidget *origin)
    : OverlayDialog(
        origin, QStringLiteral("My Availability"), {}, new QWidget, QMargins(20, 20, 20, 20), true)
    , m_days(ScheduleDay::workWeek())
{
    setPanelLook(global::Theme::colors().surfaceContainerLow, 16);
    auto *layout = new QVBoxLayout(body());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *header = new QHBoxLayout;
    auto *title = global::makeLabel(QStringLiteral("My Availability"), body());
    title->setFont(SlotLook::font(24));
    header->addWidget(title, 1);
    global::IconButtonLook look;
    look.iconSize = 30;
    m_close = global::makeIconButton(
        QStringLiteral("close-circle-outline"), QStringLiteral("Close"), body(), look);
    header->addWidget(m_close);
    layout->addLayout(header);
    layout->addSpacing(16);

    auto *card = new QFrame(body());
    // The name must be set first, because the next line reads it to build the style sheet.
    card->setObjectName(QStringLiteral("weeklyScheduleCard"));
    card->setStyleSheet(SlotLook::cardStyle(card->objectName()));
    auto *cardLayout = new QVBoxLayout(card);
    // The bottom margin is 8 because the last row brings 8 of its own, which together match the 16
    // on the other sides.
    cardLayout->setContentsMargins(16, 16, 16, 8);
    cardLayout->setSpacing(0);
    auto *caption = global::makeLabel(QStringLiteral("Weekly Schedule"), card);
    caption->setFont(SlotLook::font(16, QFont::DemiBold));
    cardLayout->addWidget(caption);
    cardLayout->addSpacing(8);
    for (qsizetype i = 0; i < m_days.size(); ++i) {
        auto *row = new QHBoxLayout;
        // With no spacing in the card's layout, two neighbouring rows stand 8 + 8 = 16 pixels
        // apart.
        row->setContentsMargins(0, 8, 0, 8);
        row->setSpacing(12);
        auto *name = global::makeLabel(m_days.at(i).day, card);
        name->setFont(SlotLook::font(14, QFont::Bold));
        name->setFixedWidth(dayColumnWidth);
        row->addWidget(name);
        auto *times = new AvailTime(card);
        row->addWidget(times, 1);
        auto *toggle = new global::ToggleSwitch(switchScale, card);
        toggle->setAccessibleName(m_days.at(i).day + QStringLiteral(" available"));
        // Set before the signal is connected, so the starting state is not written back to m_days.
        toggle->setChecked(m_days.at(i).enabled);
        // The index is captured by value, so each switch keeps its own day: the second one writes
        // to m_days[1], Tuesday. It stays valid because the list keeps its size after
        // construction.
        connect(toggle, &global::ToggleSwitch::toggled, this, [this, i](bool on) {
            // The non-const access detaches the list if it is shared, so a copy taken earlier from
            // days() keeps its old values.
            m_days[i].enabled = on;
        });
        row->addWidget(toggle);
        cardLayout->addLayout(row);
        m_times << times;
        m_switches << toggle;
    }
    // The card sits 16 in from the dialog's sides, inside the dialog's own spacing.
    auto *cardRow = new QHBoxLayout;
    cardRow->setContentsMargins(16, 0, 16, 0);
    cardRow->addWidget(card);
    layout->addLayout(cardRow);
    layout->addSpacing(24);

    m_update = new ButtonSave(QStringLiteral("Update"), {}, body());
    auto *updateRow = new QHBoxLayout;
    updateRow->setContentsMargins(16, 16, 16, 16);
    updateRow->addWidget(m_update);
    layout->addLayout(updateRow);

    connect(m_close, &QToolButton::clicked, this, &OverlayDialog::dismiss);
}

} // namespace pelorin::slot
