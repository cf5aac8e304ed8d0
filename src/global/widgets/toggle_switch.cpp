/*
 * Paints an on/off switch from its checked state and builds a row whose text flips it too. The
 * constructor makes the button checkable and asks for a repaint on a toggle. sizeHint and
 * paintEvent both scale the same track constants, so the two must change together. In a labelled
 * row an event filter on the label turns a mouse release into a toggle.
 */
#include "toggle_switch.h"

#include "plain_label.h"
#include "theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>

namespace pelorin::global {

namespace {
constexpr qreal trackWidth = 52;
constexpr qreal trackHeight = 32;
} // namespace

ToggleSwitch::ToggleSwitch(qreal scale, QWidget *parent)
    : QAbstractButton(parent)
    , m_scale(scale)
{
    // toggle() has no effect on a button that is not checkable.
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setProperty("focusRingRadius", trackHeight * scale / 2);
    connect(this, &QAbstractButton::toggled, this, [this] { update(); });
}

namespace {
// Flips the switch when its text is clicked, as a check box's text does.
class TextFlips : public QObject
{
public:
    TextFlips(ToggleSwitch *toggle, QObject *parent)
        : QObject(parent)
        , m_toggle(toggle)
    {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The guarded pointer turns null if the switch is deleted before the label. toggle() emits
        // toggled but not clicked, so code that must notice a flip by the text has to listen to
        // toggled.
        if (event->type() == QEvent::MouseButtonRelease && m_toggle && m_toggle->isEnabled()) {
            m_toggle->toggle();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<ToggleSwitch> m_toggle;
};
} // namespace

QWidget *ToggleSwitch::labelledRow(const QString &text, ToggleSwitch *toggle, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    auto *label = makeLabel(text, row, true);
    label->setCursor(Qt::PointingHandCursor);
    label->installEventFilter(new TextFlips(toggle, label));
    toggle->setParent(row);
    toggle->setAccessibleName(text);
    layout->addWidget(label, 1);
    layout->addWidget(toggle, 0, Qt::AlignVCenter);
    return row;
}

QSize ToggleSwitch::sizeHint() const
{
    // At scale 1 this is 56 by 36: the 52 by 32 track and 2 spare pixels on each side, since
    // paintEvent centres the track.
    return {int(trackWidth * m_scale) + 4, int(trackHeight * m_scale) + 4};
}

void ToggleSwitch::paintEvent(QPaintEvent *)
{
    const Theme::Colors &colors = Theme::colors();
    const bool enabled = isEnabled();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QSizeF track(trackWidth * m_scale, trackHeight * m_scale);
    const QRectF trackRect(QPointF((width() - track.width()) / 2, (height() - track.height()) / 2),
                           track);
    const qreal radius = track.height() / 2;
    // A disabled switch keeps its shape and fades, so its state still reads.
    if (!enabled)
        painter.setOpacity(0.38);
    if (isChecked()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colors.primary);
    } else {
        painter.setPen(QPen(colors.outline, 2 * m_scale));
        painter.setBrush(colors.surfaceContainerHighest);
    }
    // The outline is 2 * m_scale wide and straddles its path; an inset of half that width keeps it
    // inside trackRect.
    painter.drawRoundedRect(
        trackRect.adjusted(m_scale, m_scale, -m_scale, -m_scale), radius, radius);
    const qreal thumb = (isChecked() ? 24 : 16) * m_scale;
    // At scale 1, measured from the track's left edge, the centre is at 16 when off and at 52 - 16
    // = 36 when on.
    const qreal centreX = isChecked() ? trackRect.right() - radius : trackRect.left() + radius;
    painter.setPen(Qt::NoPen);
    painter.setBrush(isChecked() ? colors.onPrimary : colors.outline);
    painter.drawEllipse(QPointF(centreX, trackRect.center().y()), thumb / 2, thumb / 2);
}

} // namespace pelorin::global
