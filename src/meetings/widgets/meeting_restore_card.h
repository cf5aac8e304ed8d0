#pragma once

#include <QFrame>

class QLabel;
class QToolButton;

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::meetings {

/// The card under the module area while the active meeting is minimised: the title followed by
/// " in progress… tap to restore"; a tap (or Enter) restores the meeting, the close button ends
/// it.
class MeetingRestoreCard : public QFrame
{
    Q_OBJECT

public:
    MeetingRestoreCard(platform::ProviderContainer &container, QWidget *parent = nullptr);

    QString text() const;
    QToolButton *closeButton() const { return m_close; }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void restore();

    platform::ProviderContainer &m_container;
    QLabel *m_text = nullptr;
    QToolButton *m_close = nullptr;
};

} // namespace pelorin::meetings
