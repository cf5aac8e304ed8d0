#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace pelorin::global {

/// Keeps the rest of its window from taking input while a modal piece drawn inside the window
/// (a bottom sheet, an overlay dialog) is open: presses, keys, wheel turns and shortcuts meant
/// for widgets outside it are dropped, and a key brings the focus back inside. Only the most
/// recently opened guard acts. It lives as long as the modal widget it is made for. When it goes,
/// the focus goes back to where it was before the modal piece opened, as a dialog's does.
class ModalGuard : public QObject
{
    Q_OBJECT

public:
    explicit ModalGuard(QWidget *modal);
    ~ModalGuard() override;

    /// True when input for widget is let through while the topmost guard is open.
    static bool letsThrough(const QWidget *widget);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool holds(const QWidget *widget) const;

    QPointer<QWidget> m_modal;
    QPointer<QWidget> m_returnFocus;
};

} // namespace pelorin::global
