/*
 * Runs one endless animation per dot and paints the dots by hand beside an ordinary text label.
 * Each animation holds a height from 0 to 1; a change of value requests a repaint, and painting
 * reads the heights back through dotOffset(). Delayed coroutines also touch the animations, so
 * they must check that the widget still exists.
 */
#include "lumexa_typing_indicator.h"

#include "global/utils/sleep_while_alive.h"
#include "global/widgets/plain_label.h"
#include "global/widgets/theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVariantAnimation>

namespace pelorin::shell {

using namespace pelorin::global;

namespace {

constexpr int areaSize = 40;
constexpr int dotSize = 8;
constexpr qreal riseHeight = 8;
constexpr int halfCycleMs = 800;
// Left edges 12 pixels apart leave gaps of 4 between the 8-pixel dots; the last one ends at 40,
// the edge of the area.
constexpr std::array<int, 3> dotLefts = {8, 20, 32};
constexpr std::array<int, 3> dotDelaysMs = {0, 200, 400};

} // namespace

LumexaTypingIndicator::LumexaTypingIndicator(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("lumexaTypingIndicator"));
    setAccessibleName(QStringLiteral("Analyzing..."));
    auto *row = new QHBoxLayout(this);
    // The left margin of 44 keeps the label clear of the painted dots, which the layout knows
    // nothing about.
    row->setContentsMargins(areaSize + 4, 0, 0, 0);
    auto *label = makeLabel(QStringLiteral("Analyzing..."), this);
    label->setFont(Theme::font(9));
    label->setStyleSheet(QStringLiteral("color: %1;").arg(Theme::colors().onSurfaceVariant.name()));
    row->addWidget(label);
    row->addStretch();
    setMinimumHeight(areaSize);

    for (std::size_t i = 0; i < m_dots.size(); ++i) {
        // 0 -> 1 -> 0, 800 ms each way, for as long as the dot is shown.
        auto *animation = new QVariantAnimation(this);
        animation->setStartValue(0.0);
        animation->setKeyValueAt(0.5, 1.0);
        animation->setEndValue(0.0);
        animation->setDuration(2 * halfCycleMs);
        animation->setLoopCount(-1);
        connect(animation, &QVariantAnimation::valueChanged, this, [this] { update(); });
        animation->start();
        m_dots[i] = animation;
    }
    // Dot 0 has no delay, so the loop begins at 1.
    for (std::size_t i = 1; i < m_dots.size(); ++i)
        restartDot(int(i), std::chrono::milliseconds(dotDelaysMs[i]));
}

LumexaTypingIndicator::~LumexaTypingIndicator()
{
    // The animations are children and are deleted later, by the base destructor; stopping them
    // here ends their updates while this object is still whole.
    for (QVariantAnimation *animation : m_dots)
        animation->stop();
}

qreal LumexaTypingIndicator::dotOffset(int index) const
{
    // The animation value 0..1 is scaled to pixels: 0.5 gives 4. The index must be 0, 1 or 2, as
    // it is not checked.
    return riseHeight * m_dots[std::size_t(index)]->currentValue().toReal();
}

QCoro::Task<> LumexaTypingIndicator::restartDot(int index, std::chrono::milliseconds delay)
{
    QPointer<LumexaTypingIndicator> self(this);
    // The widget can be destroyed during the wait; after a false result no member may be touched.
    const bool alive = co_await global::sleepWhileAlive(this, delay);
    if (!alive)
        co_return;
    // Start the repetition again from the dot's current height, rising.
    QVariantAnimation *animation = self->m_dots[std::size_t(index)];
    const qreal value = animation->currentValue().toReal();
    animation->setCurrentTime(animation->currentLoop() * animation->duration()
                              + int(value * halfCycleMs));
}

void LumexaTypingIndicator::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::colors().primary);
    // Centres the whole travel, not the resting dot. At height 40 top is 20, so a dot spans 20 to
    // 28 at rest and 12 to 20 at its peak, evenly around the middle.
    const qreal top = (height() - areaSize) / 2.0 + (areaSize + riseHeight - dotSize) / 2.0;
    for (std::size_t i = 0; i < m_dots.size(); ++i) {
        const qreal y = top - dotOffset(int(i));
        painter.drawEllipse(QRectF(dotLefts[i], y, dotSize, dotSize));
    }
}

} // namespace pelorin::shell
