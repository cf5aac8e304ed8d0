#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QHBoxLayout;
class QWidget;

namespace pelorin::mail {

/// The mail frame's own look: the blue primary palette and the "Inter" font, with the
/// program's fonts as fallbacks.
class MailLook
{
public:
    static QColor blue();
    static QColor darkBlue();
    static QColor paleBlue();
    static QColor lightBlue();
    static QColor grey();
    static QColor lightGrey();
    static QColor divider();
    static QColor danger();

    /// The mail font at a pixel size and weight.
    static QFont font(int pixelSize, QFont::Weight weight = QFont::Normal);
    /// Gives widget (and so its children) the mail font and the blue button and field looks.
    static void apply(QWidget *widget);
    /// Makes bar (named already) a white app bar height high over the divider line; returns
    /// the row its controls go in, 8 apart.
    static QHBoxLayout *makeAppBarRow(QWidget *bar, int height);
};

} // namespace pelorin::mail
