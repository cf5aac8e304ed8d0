#pragma once

#include "global/widgets/row_controls.h"

#include <QObject>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QRect>
#include <QString>

#include <functional>

class QAbstractItemView;
class QKeyEvent;

namespace pelorin::global {

class RowControlStop;

/// The keyboard's way into the controls a painted list's rows draw (a role picker, a remove
/// cross): Tab on the list goes from the current row to each of its controls in turn, then on
/// out of the list; Shift+Tab goes back to the row. The control reached holds the focus as a
/// named button laid over what the row draws (the focus ring round it, a screen reader saying
/// its name), and Enter or Space presses it; any other key goes back to the list. A list whose
/// controls the mouse presses too is described once, through RowControls::attach.
class RowControlStops : public QObject
{
    Q_OBJECT

public:
    /// Adds the stops to view for as long as it lives.
    RowControlStops(QAbstractItemView *view, RowControlsOf stops);

    /// The control holding the focus now, or null.
    QWidget *focusedStop() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class RowControlStop;

    QList<RowControl> stopsOf(const QModelIndex &row) const;
    /// Puts the focus on stop of row; false when it has no such stop.
    bool enter(const QModelIndex &row, int stop);
    /// Tab or Shift+Tab from the stop that holds the focus; false when Tab goes on out of the
    /// list, the focus given back to it first.
    bool step(bool next);
    void press();
    void forwardKey(QKeyEvent *event);
    /// Gives the focus back to the list (the row), hiding the stop.
    void backToRow(Qt::FocusReason reason);
    void dropStop();

    QAbstractItemView *m_view;
    QWidget *m_viewport;
    RowControlsOf m_stopsOf;
    QList<QPointer<RowControlStop>> m_buttons;
    QPersistentModelIndex m_row;
    int m_stop = -1;
};

} // namespace pelorin::global
