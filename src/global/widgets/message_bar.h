#pragma once

#include <QTimer>
#include <QWidget>

#include <chrono>
#include <utility>

class QLabel;

namespace pelorin::global {

class PlainLabel;

/// Looks of a message: neutral, green for a success, red for a failure.
enum class MessageKind { Plain, Success, Error };

/// The transient bar at the bottom of an application frame; one at a time, a new message
/// replaces the shown one and restarts its time.
class MessageBar : public QWidget
{
    Q_OBJECT

public:
    explicit MessageBar(QWidget *frame);

    /// Shows text in the given look for duration, replacing any message shown now.
    void showMessage(const QString &text, MessageKind kind, std::chrono::milliseconds duration);
    /// Hides the bar at once.
    void dismiss();
    /// The text shown, or the last one shown when hidden.
    QString text() const;
    /// The look of the current message.
    MessageKind kind() const { return m_kind; }
    /// Places the bar at the bottom centre of its frame; called when the frame resizes.
    void reposition();

Q_SIGNALS:
    /// Emitted when the bar hides, by time, by a click or by dismiss().
    void dismissed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    /// The fill and the text colour of the current kind.
    std::pair<QColor, QColor> colors() const;

    PlainLabel *m_label = nullptr;
    QLabel *m_icon = nullptr;
    QTimer m_timer;
    MessageKind m_kind = MessageKind::Plain;
};

} // namespace pelorin::global
