#pragma once

#include <QObject>
#include <QPointer>

class QAbstractScrollArea;

namespace pelorin::global {

/// Room below the last row of a scrolling list: its content scrolls that much further than it
/// reaches, so a button floating over the list's lower end covers no row once the list is at
/// its end. A list whose rows end higher than that keeps still. A row or control that takes the
/// focus there is scrolled out from under the button.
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
    void bringFocusOut();
    void bringFocusOutLater();

    QPointer<QAbstractScrollArea> m_area;
    int m_pixels = 0;
    // The range the list gives itself, and the one set here over it.
    int m_natural = 0;
    int m_applied = -1;
    bool m_pending = false;
    bool m_bringPending = false;
};

} // namespace pelorin::global
