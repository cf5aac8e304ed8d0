/*
 * Keeps one meeting view in step with the meeting state and fades it by painting over it. Each
 * state reported by the provider goes through apply(), which drops the view, builds it, or updates
 * it and starts a fade. The animation feeds m_opacity, which the overlay reads when it paints, and
 * the end of the animation decides what stays visible. The view and the overlay share one grid
 * cell, so the overlay has to be raised above the view.
 */
#include "meeting_layer.h"

#include "meetings/services/meeting_notifier.h"
#include "meetings/widgets/meeting_web_view.h"
#include "platform/state/provider_container.h"

#include <QApplication>
#include <QGridLayout>
#include <QPainter>

namespace pelorin::meetings {

/// Paints the page background over the view with the layer's fade; passes input through.
class MeetingLayer::Fade : public QWidget
{
public:
    explicit Fade(MeetingLayer *layer)
        : QWidget(layer)
        , m_layer(layer)
    {
        // The overlay covers the whole view, so without this it would swallow clicks meant for the
        // meeting.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QColor cover = palette().color(QPalette::Window);
        // The cover is the inverse of the meeting: at opacity 0.25 it is painted with alpha 0.75,
        // at 1 it is fully clear.
        cover.setAlphaF(1.0 - m_layer->meetingOpacity());
        painter.fillRect(rect(), cover);
    }

private:
    MeetingLayer *m_layer;
};

MeetingLayer::MeetingLayer(platform::ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(QStringLiteral("meetingLayer"));
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    m_fade = new Fade(this);
    m_fade->hide();
    grid->addWidget(m_fade, 0, 0);

    m_animation.setDuration(fadeMilliseconds);
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        setMeetingOpacity(value.toReal());
    });
    connect(&m_animation, &QVariantAnimation::finished, this, [this] {
        // A restored meeting ends at 1.0 and needs no overlay; taking it away spares painting a
        // clear cover over the view.
        m_fade->setVisible(m_opacity < 1.0);
        // Hidden once faded out: the module page underneath takes every input.
        if (m_minimized && m_opacity <= 0.0)
            hide();
    });
    hide();

    m_container.watch(meetingProvider, this, [this](const MeetingState &state) {
        apply(state.url ? &*state.url : nullptr,
              state.title ? &*state.title : nullptr,
              state.minimized);
    });
}

// A null url means no meeting. The first url after that builds a view in its final state without a
// fade; later calls update that view and fade only when minimized changes.
void MeetingLayer::apply(const QString *url, const QString *title, bool minimized)
{
    if (!url) {
        // Stopped first so that no later animation step changes the opacity reset below.
        m_animation.stop();
        m_minimized = false;
        // Deleting the view clears the QPointer, which is how the next call with a url knows to
        // build a new one.
        if (m_view)
            delete m_view.data();
        m_opacity = 0;
        setAttribute(Qt::WA_TransparentForMouseEvents, false);
        hide();
        return;
    }
    const QString shownTitle = title ? *title : QStringLiteral("Meeting");
    if (!m_view) {
        // A meeting after none: a new view, which loads its page once shown.
        m_view = new MeetingWebView(m_container, *url, shownTitle, this);
        // The cast holds because the constructor installs a QGridLayout as the layer's layout.
        static_cast<QGridLayout *>(layout())->addWidget(m_view, 0, 0);
        // The new view was created after the overlay and so stands above it until this call.
        m_fade->raise();
        m_minimized = minimized;
        setAttribute(Qt::WA_TransparentForMouseEvents, minimized);
        setMeetingOpacity(minimized ? 0.0 : 1.0);
        m_fade->setVisible(minimized);
        setVisible(!minimized);
        raise();
        return;
    }
    // Passed on even when minimized has not changed, since the address or title may have.
    m_view->setMeeting(*url, shownTitle);
    if (minimized == m_minimized)
        return;
    m_minimized = minimized;
    // While minimised the pointer reaches the module page at once, during the fade too.
    setAttribute(Qt::WA_TransparentForMouseEvents, minimized);
    if (minimized) {
        // Otherwise key presses would keep going to the meeting while it is minimised.
        if (QWidget *focused = QApplication::focusWidget(); focused && isAncestorOf(focused))
            focused->clearFocus();
    } else {
        show();
        raise();
    }
    fadeTo(minimized ? 0.0 : 1.0);
}

// Starts from the current opacity, so a change of direction midway does not jump: restored at 0.4,
// the meeting goes from 0.4 to 1. Stopping a running animation does not emit finished, so the
// handler that may hide the layer runs only for a fade that reached its end.
void MeetingLayer::fadeTo(qreal target)
{
    m_animation.stop();
    m_fade->show();
    m_fade->raise();
    m_animation.setStartValue(m_opacity);
    m_animation.setEndValue(target);
    m_animation.start();
}

void MeetingLayer::setMeetingOpacity(qreal opacity)
{
    m_opacity = opacity;
    m_fade->update();
}

} // namespace pelorin::meetings
