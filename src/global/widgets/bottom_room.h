#pragma once

#include <QObject>
#include <QPointer>

class QAbstractScrollArea;

namespace pelorin::global {

/// Room below the last row of a scrolling list: its content scrolls that much further than it
/// reaches, so a button floating over the list's lower end covers no row once the list is at
/// its end. A list whose rows end higher than that keeps still. What the keyboard moves to there
/// comes out from under the button (KeyboardReveal); a click leaves the list where it is.
class BottomRoom : public QObject
{
    Q_OBJECT

public:
    /// Keeps pixels of room below area's content from now on (a second call changes the room).
    /// An item view is given its model first.
    static void keep(QAbstractScrollArea *area, int pixels);
    /// The room kept below area's content, 0 when none.
    static int of(const QAbstractScrollArea *area);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    BottomRoom(QAbstractScrollArea *area, int pixels);
    /// How far the rows reach, in content coordinates, when they fit the viewport.
    int shortContentHeight() const;
    void follow(int natural);
    void apply();
    void applyLater();

    QPointer<QAbstractScrollArea> m_area;
    int m_pixels = 0;
    // The range the list gives itself, and the one set here over it.
    int m_natural = 0;
    int m_applied = -1;
    bool m_pending = false;
};

} // namespace pelorin::global
