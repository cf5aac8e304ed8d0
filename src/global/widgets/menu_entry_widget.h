#pragma once

#include <QWidget>

class QAction;

namespace pelorin::global {

/// A menu entry whose content its owner draws (a chip, a swatch) in the kit's menu row: the
/// height, side room, corners and highlight the kit's style gives a menu's plain entries. It is
/// highlighted under the pointer and while the keyboard has its action active.
class MenuEntryWidget : public QWidget
{
    Q_OBJECT

public:
    /// The height of a plain menu entry in font.
    static int rowHeight(const QFont &font);

    /// An entry of action, shown in a menu; height 0 takes rowHeight().
    MenuEntryWidget(QAction *action, int height, QWidget *parent = nullptr);

    /// True while the entry is drawn highlighted.
    bool isHighlighted() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    /// Draws the entry's content in rect (the row less its side room) in colour ink.
    virtual void paintContent(QPainter &painter, const QRect &rect, const QColor &ink) = 0;

private:
    QAction *m_action;
};

} // namespace pelorin::global
