#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class QApplication;

namespace pelorin::global {

/// The ring drawn round the control that holds the keyboard focus, for every control of the
/// program. It shows while the keyboard is in use (a key was pressed since the last mouse press),
/// so a click leaves no ring that could read as a second selection. Text fields, which mark
/// their focus with their own border, and widgets whose "focusRing" property is false get none.
/// A widget may set "focusRingRadius" (its corner radius) and "focusRingGap" (the ring's
/// distance outside its edge; negative inside). A menu that opens while the keyboard is in use
/// opens with its first item current.
class FocusRing : public QWidget
{
    Q_OBJECT

public:
    /// Starts the ring for the whole application; later calls do nothing.
    static void install(QApplication *app);
    /// The control the ring is drawn round now, or null when it is hidden.
    static QWidget *currentTarget();
    /// True when widget gets a ring when it holds the focus from the keyboard.
    static bool wantsRing(const QWidget *widget);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit FocusRing(QWidget *parent = nullptr);
    void follow(QWidget *target);
    void place();
    // Where the ring runs, in the coordinates of the ring's parent.
    QRect ringRect() const;

    QPointer<QWidget> m_target;
    // The target and the widgets between it and the ring's parent.
    QList<QPointer<QWidget>> m_chain;
    bool m_onDark = false;
    bool m_inside = false;
    int m_gap = 3;
    qreal m_radius = 8;

    friend class FocusRingTracker;
};

} // namespace pelorin::global
