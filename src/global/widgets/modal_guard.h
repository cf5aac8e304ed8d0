#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace pelorin::global {

/// Keeps the rest of its window from taking input while a modal piece drawn inside the window
/// (a bottom sheet, an overlay dialog) is open: presses, keys, wheel turns and shortcuts meant
/// for widgets outside it are dropped, and a key brings the focus back inside. An event is judged
/// by the widget it was first delivered to: a key pressed inside the piece stays the piece's as Qt
/// hands it on to the ancestors, and reaches none of them outside it. Only the most recently
/// opened guard acts. It lives as long as the modal widget it is made for. When it goes, the
/// focus goes back to where it was before the modal piece opened, as a dialog's does.
class ModalGuard : public QObject
{
    Q_OBJECT

public:
    /// focusBefore, when given, is where the focus was as the piece was made: the place to give
    /// it back to when the piece's content has taken it before the guard was made.
    explicit ModalGuard(QWidget *modal, QWidget *focusBefore = nullptr);
    ~ModalGuard() override;

    /// True when input for widget is let through while the topmost guard is open.
    static bool letsThrough(const QWidget *widget);
    /// Counts piece (a popup or list laid out in the window, away from its owner) as part of
    /// owner, so it is inside whatever modal piece holds owner. It holds as long as both live.
    static void belongsTo(QWidget *piece, QWidget *owner);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool holds(const QWidget *widget) const;
    /// True when the key event at receiver is one first delivered inside the modal piece.
    bool isOwnKey(const QEvent *event, QWidget *receiver);

    QPointer<QWidget> m_modal;
    QPointer<QWidget> m_returnFocus;
    QPointer<QWidget> m_fallbackFocus;
    // The key event last seen, where it was seen last, and whether it was first seen inside.
    const QEvent *m_key = nullptr;
    int m_keyType = 0;
    int m_keyCode = 0;
    QPointer<QWidget> m_keyReceiver;
    bool m_keyFromInside = false;
};

} // namespace pelorin::global
