#pragma once

#include <QObject>
#include <QPointer>

class QApplication;
class QTimer;
class QWidget;

namespace pelorin::global {

/// The one way the keyboard focus lands on a page or in a dialog's content that has just shown or
/// is still laying out. A page starts at the control it names as its start (markStart: the
/// sheet's grid), else at its first control in reading order; a dialog or form at its first
/// field (FocusRules::focusFirstField). A wait lands at once when the target has such a control,
/// else as soon as one shows or is laid out, and never into a target behind an open sheet or
/// dialog (ModalGuard). It takes the focus only from where nobody is using it: nowhere, a
/// container (a page or frame that takes no keys), or a control of the part it was given (From:
/// the window for a handed-over route, a dialog's frame for its content); that last leave holds
/// for a bounded time and until the user's first key or press in the window. The wait ends as it
/// lands, when the target goes, and on any focus change to a control that it did not make (a
/// shortcut, a mnemonic, a screen reader's action). One wait runs at a time: a later one ends an
/// earlier one.
class FocusLanding : public QObject
{
    Q_OBJECT

public:
    /// Where in its target the focus lands.
    enum class Start {
        /// A page's start: its named start, else its first control in reading order.
        Page,
        /// A dialog's or a form's: its named start, else its first text field, else its default
        /// button, else its first control.
        Field,
    };

    /// Whose controls the focus may be taken from while the wait has leave to: besides nowhere
    /// and containers, which it always may.
    enum class From {
        Nobody,
        /// The dialog frame round the target (its close control, where the focus went while
        /// nothing else could take it).
        Frame,
        /// The target's window (a route handed over from outside).
        Window,
    };

    /// Keeps the focus off containers from now on: a stack switching pages hands the focus held
    /// in the page it leaves to the page it shows, and with no control there yet (a page still
    /// loading) to the page itself, which takes no keys. The focus moves on from such a container
    /// to its start (a page's, or in a dialog a field). Once per application.
    static void install(QApplication *app);

    /// Names control as where the keyboard starts in the page holding it; a part that takes no
    /// focus itself (a frame's page stack) holds the start of what it shows.
    static void markStart(QWidget *control);

    /// Lands the focus in target (see the class), unless it is on a control inside already.
    static void land(QWidget *target, Start start, From from = From::Nobody);

    /// The control the focus would land on in target now, or null.
    static QWidget *startOf(QWidget *target, Start start);

    /// True while a wait runs.
    static bool waiting();
    /// How long a wait may take the focus from a control of its From part, in milliseconds.
    static void setPatience(int milliseconds);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    FocusLanding(QWidget *target, Start start, From from);

    /// Lands now if it can; ends the wait when it did or never will.
    void ask();
    void askSoon();
    /// Follows a focus change: a control the wait did not focus ends it.
    void focusMoved();
    /// From now on the focus is taken from nowhere and containers only.
    void leaveControls();
    void end();
    bool inWindow(const QObject *object) const;

    QPointer<QWidget> m_target;
    Start m_start;
    QPointer<QWidget> m_from;
    QPointer<QWidget> m_window;
    // The window's focus as the wait last saw or set it.
    QPointer<QWidget> m_seen;
    QTimer *m_patience = nullptr;
    bool m_asked = false;
    bool m_ended = false;
};

} // namespace pelorin::global
