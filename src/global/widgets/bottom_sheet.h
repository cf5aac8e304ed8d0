#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

class QPropertyAnimation;
class QScrollArea;
class QToolButton;

namespace pelorin::global {

class AppFrame;
class ModalGuard;

/// A modal sheet sliding up from the bottom of an application frame over a dimmed page.
/// Created by AppFrame::showBottomSheet; deletes itself (and its content) once closed.
class BottomSheet : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(qreal progress READ progress WRITE setProgress)

public:
    BottomSheet(QWidget *content, AppFrame *frame);

    /// The sheet holding widget, or null when widget is in none.
    static BottomSheet *of(QWidget *widget);
    /// Dismisses the sheet in current, if any, and opens content in the frame nearest to from,
    /// keeping the new sheet in current; null (and content deleted) without a frame.
    static BottomSheet *replace(QPointer<BottomSheet> &current, QWidget *from, QWidget *content);
    /// The content given at creation.
    QWidget *content() const { return m_content; }
    /// Slides the sheet in and focuses its first focusable control.
    void open();
    /// Slides the sheet out, then emits closed() and deletes it; later calls do nothing.
    void dismiss();
    /// True once dismiss() has been called.
    bool isClosing() const { return m_closing; }
    /// Completes when the sheet has closed (or was destroyed).
    QCoro::Task<> untilClosed();

    /// Animation state: 0 hidden, 1 fully shown.
    qreal progress() const { return m_progress; }
    /// Sets the animation state and relays out the panel.
    void setProgress(qreal progress);

Q_SIGNALS:
    /// Emitted once when the sheet has closed, before it deletes itself.
    void closed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    /// Tab and Shift+Tab go round the sheet's controls only.
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QRect panelRect() const;
    void layoutPanel();

    QPointer<QWidget> m_content;
    QWidget *m_panel = nullptr;
    QScrollArea *m_scroll = nullptr;
    QToolButton *m_close = nullptr;
    QPropertyAnimation *m_animation = nullptr;
    QPointer<ModalGuard> m_guard;
    qreal m_progress = 0;
    bool m_closing = false;
};

} // namespace pelorin::global
