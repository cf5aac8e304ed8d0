#pragma once

#include <QObject>
#include <QPointer>

class QApplication;
class QWidget;

namespace pelorin::global {

/// Keeps the keyboard focus off containers. A stack switching pages hands the focus held in the
/// page it leaves to the page it shows, and with no control there yet (a page still loading) to
/// the page itself, which takes no keys; a reader then hears a container and Tab must be pressed
/// before anything can be used. The focus moves on from such a container to its first field or
/// control, at once when it has one, else as soon as one shows inside it.
class FocusLanding : public QObject
{
    Q_OBJECT

public:
    /// Watches app's focus from now on; once per application.
    static void install(QApplication *app);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit FocusLanding(QApplication *app);

    void focusChanged(QWidget *now);
    /// Moves the focus from the waiting container to its first control; false while it has none.
    bool land();
    void landLater();

    QApplication *m_app;
    // The container holding the focus while it has no control to hand it to.
    QPointer<QWidget> m_waiting;
    bool m_landQueued = false;
    bool m_filtering = false;
};

} // namespace pelorin::global
