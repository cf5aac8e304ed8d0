/*
 * Shows two time boxes side by side, each backed by its own optional time. A click is handled
 * through TimePicker, which is given the address of the matching member and a callback to redraw;
 * redraw then sets the text of both boxes from the members. Until a time is picked the member
 * stays empty although the box shows a default text, so callers must not take that text for a
 * chosen time.
 */
#include "avail_time.h"

#include "global/widgets/theme.h"
#include "slot_look.h"
#include "time_picker.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace pelorin::slot {

namespace {
QPushButton *makeTimeBox(QWidget *parent)
{
    auto *box = new QPushButton(parent);
    box->setCursor(Qt::PointingHandCursor);
    box->setFont(SlotLook::font(14));
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    using Shade = global::Theme::Shade;
    // Focus thickens the border by one pixel and trims the padding by one, 1 + 16 against 2 + 15,
    // so the text does not shift when focus comes or goes.
    box->setStyleSheet(
        QStringLiteral("QPushButton { background: white; color: %1; border: 1px solid %2;"
                       " border-radius: 12px; padding: 16px 8px; font-weight: 400; }"
                       "QPushButton:hover { background: %3; }"
                       "QPushButton:pressed { background: #E8EAF6; }"
                       "QPushButton:focus { border: 2px solid %4; padding: 15px 7px; }")
            .arg(QColor(Shade::grey900).name(),
                 QColor(SlotLook::hairline).name(),
                 QColor(Shade::grey100).name(),
                 QColor(SlotLook::accent).name()));
    return box;
}
} // namespace

const QString AvailTime::defaultStartText = QStringLiteral("9 : 00 AM");
const QString AvailTime::defaultEndText = QStringLiteral("5 : 00 PM");

AvailTime::AvailTime(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(20);
    m_startBox = makeTimeBox(this);
    m_endBox = makeTimeBox(this);
    layout->addWidget(m_startBox);
    layout->addWidget(m_endBox);
    TimePicker::pickOnClick(m_startBox, this, &m_start, [this] { redraw(); });
    TimePicker::pickOnClick(m_endBox, this, &m_end, [this] { redraw(); });
    redraw();
}

void AvailTime::redraw()
{
    const QString start = m_start ? TimePicker::format(*m_start) : defaultStartText;
    const QString end = m_end ? TimePicker::format(*m_end) : defaultEndText;
    m_startBox->setText(start);
    // The accessible name carries the time as well, so it has to be set again whenever the text
    // changes.
    m_startBox->setAccessibleName(QStringLiteral("Start time ") + start);
    m_endBox->setText(end);
    m_endBox->setAccessibleName(QStringLiteral("End time ") + end);
}

} // namespace pelorin::slot
