#pragma once

#include <QRect>
#include <QString>

class QFont;
class QPainter;
class QPixmap;

namespace pelorin::global {

/// What a drop-down's box shows of its state.
struct DropDownState
{
    bool enabled = true;
    bool hovered = false;
    bool focused = false;
};

/// The kit's one drop-down look, for pickers painted by hand (a role picker in a list row, a
/// filter field): the outlined box, the inset of its value and the chevron that the application
/// style sheet gives every QComboBox, so a painted picker and a combo box side by side match.
class DropDownLook
{
public:
    static constexpr int radius = 8;
    /// From the box's edge to its value's text.
    static constexpr int inset = 11;
    /// The room of the arrow inside the box's end, and the arrow's side.
    static constexpr int arrowRoom = 20;
    static constexpr int arrowSize = 12;

    /// The box: white, a 1 px outline (dark under the pointer), 2 px of the primary colour while
    /// focused.
    static void paintBox(QPainter *painter, const QRect &box, DropDownState state = {});
    /// The chevron at the box's end.
    static void paintArrow(QPainter *painter, const QRect &box, bool enabled = true);
    /// Box, value and chevron together.
    static void paint(QPainter *painter,
                      const QRect &box,
                      const QString &text,
                      const QFont &font,
                      DropDownState state = {});
    /// Where the value's text goes in box.
    static QRect textRect(const QRect &box);
    /// The chevron alone, arrowSize pixels square, for a picker built of widgets.
    static QPixmap arrowPixmap(bool enabled = true, qreal devicePixelRatio = 1.0);
    /// The image file the style sheet draws the combo box's arrow from.
    static QString arrowImagePath(bool enabled = true);
};

} // namespace pelorin::global
