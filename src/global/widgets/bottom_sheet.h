#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <optional>

class QPropertyAnimation;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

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
    /// Set true on a content that spans the whole frame, as a picker of the app's own does;
    /// other sheets are at most 640 pixels wide.
    static constexpr char spansFrameProperty[] = "sheetSpansFrame";

    BottomSheet(QWidget *content, AppFrame *frame);

    /// The sheet holding widget, or null when widget is in none.
    static BottomSheet *of(QWidget *widget);
    /// Dismisses the sheet in current, if any, and opens content in the frame nearest to from,
    /// keeping the new sheet in current; null (and content deleted) without a frame.
    static BottomSheet *replace(QPointer<BottomSheet> &current, QWidget *from, QWidget *content);
    /// A page for a sheet's content: named for assistive tools, with the sheet's margins; its
    /// column is returned in layout.
    static QWidget *page(const QString &accessibleName, QVBoxLayout **layout);
    /// Lays page out as page() does and returns its column.
    static QVBoxLayout *pageLayout(QWidget *page);
    /// The content given at creation.
    QWidget *content() const { return m_content; }
    /// Slides the sheet in and focuses its first focusable control.
    void open();
    /// Slides the sheet out, then emits closed() and deletes it; later calls do nothing.
    void dismiss();
    /// True once dismiss() has been called.
    bool isClosing() const { return m_closing; }
    /// Lets the user pull the sheet taller, up to its cap, and back down by a handle on its top
    /// edge: a drag, or Up and Down while the handle has the keyboard focus. Such a sheet opens
    /// at half the frame's height at most.
    void setDraggable(bool draggable);
    bool isDraggable() const { return m_draggable; }
    /// The handle a draggable sheet shows on its top edge.
    QWidget *handle() const { return m_handle; }
    /// Keeps the panel height pixels tall (within its cap) whatever its content's height.
    void setPanelHeight(int height);
    /// The panel's height when fully shown.
    int panelHeight() const;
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
    int panelWidth() const;
    QRect panelRect() const;
    void layoutPanel();
    int capHeight() const;
    int naturalHeight() const;
    /// Where a draggable sheet opens, and the least it may be pulled back to.
    int startHeight() const;
    void pullTo(int height);
    void keepContentAtTop();
    bool handleEvent(QEvent *event);

    QPointer<QWidget> m_content;
    QWidget *m_panel = nullptr;
    QScrollArea *m_scroll = nullptr;
    QToolButton *m_close = nullptr;
    QWidget *m_handle = nullptr;
    QPropertyAnimation *m_animation = nullptr;
    QPointer<ModalGuard> m_guard;
    qreal m_progress = 0;
    int m_fixedHeight = 0;
    bool m_draggable = false;
    // The height the user pulled a draggable sheet to; none (-1) until they do.
    int m_pulledHeight = -1;
    std::optional<int> m_dragOrigin;
    int m_dragOriginHeight = 0;
    bool m_closing = false;
};

} // namespace pelorin::global
