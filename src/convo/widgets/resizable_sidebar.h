#pragma once

#include <QWidget>

namespace pelorin::global {
class PaneResizeHandle;
}

namespace pelorin::convo {

class ChatListCategories;

/// The channel column of the wide chat home: the channel list at the column's width and a
/// 5-pixel handle whose horizontal drags (or Left and Right) change that width within 200 to
/// 500 pixels. The width starts at 300 each time the column is made.
class ResizableSidebar : public QWidget
{
    Q_OBJECT

public:
    static constexpr qreal startWidth = 300;
    static constexpr qreal minWidth = 200;
    static constexpr qreal maxWidth = 500;
    static constexpr int handleWidth = 5;

    explicit ResizableSidebar(ChatListCategories *list, QWidget *parent = nullptr);

    /// width clamped to the column's limits.
    static qreal clampWidth(qreal width);

    qreal columnWidth() const { return m_width; }
    /// Adds delta to the width, within the limits.
    void dragBy(qreal delta);
    /// Shows the handle and holds the width (wide) or lets the list fill (narrow).
    void setWide(bool wide);
    global::PaneResizeHandle *handle() const { return m_handle; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void applyWidth();

    ChatListCategories *m_list;
    global::PaneResizeHandle *m_handle;
    qreal m_width = startWidth;
    bool m_wide = true;
};

} // namespace pelorin::convo
