#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace pelorin::global {

/// For a widget whose layout follows the size of the window around it rather than its own (a
/// grid's columns, a sheet's height): runs relayout as the widget shows and whenever that window
/// is resized. The window is found again at each show, so a widget moved into another window
/// follows that one.
class WindowSizeWatch : public QObject
{
    Q_OBJECT

public:
    /// Lives as long as widget.
    WindowSizeWatch(QWidget *widget, std::function<void()> relayout);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_widget;
    QPointer<QWidget> m_window;
    std::function<void()> m_relayout;
};

} // namespace pelorin::global
