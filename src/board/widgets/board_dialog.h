#pragma once

#include "global/widgets/message_bar.h"
#include "global/widgets/overlay_frame.h"

#include <QColor>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace pelorin::board {

/// The frame of the board's dialogs, drawn over the whole window: rounded corners (16), a header
/// with the title and a close button, a scrolling body and a bottom bar. Its messages go to the
/// window's message bar. A tap outside, Escape or the close button closes it like "Cancel".
class BoardDialog : public global::OverlayFrame
{
    Q_OBJECT

public:
    /// How the panel takes its place in the window.
    struct Sizing
    {
        /// Widest panel; 0: the share of the window's width below.
        int maxWidth = 600;
        /// Highest panel, as a share of the window's height.
        qreal maxHeightShare = 0.9;
        /// When set, the width is 80 % of the window's, or 95 % up to 600 pixels wide.
        bool widthByShare = false;
    };

    BoardDialog(QWidget *origin, const QString &title, Sizing sizing);

    /// The panel's place in a window of the given size for a content of contentHeight.
    static QRect panelGeometry(const QSize &window, const Sizing &sizing, int contentHeight);

    /// Shows the dialog above the window and focuses its first field.
    void open();
    /// True until the dialog starts closing; a form acts after a wait only while this holds.
    bool isOpen() const { return !isClosing(); }
    /// Shows a 4 s message in the window's message bar.
    void showMessage(const QString &text,
                     global::MessageKind kind = global::MessageKind::Plain) const;

    /// Gives the header the light primary fill and a divider under it.
    void setTintedHeader();
    /// The body's layout, in which the form lays its fields.
    QVBoxLayout *bodyLayout() const { return m_bodyLayout; }
    /// The bottom bar's layout; right-aligned buttons follow a stretch.
    QHBoxLayout *bottomBar() const { return m_bottomBar; }
    /// Adds "Cancel", which closes the dialog.
    QPushButton *addCancelButton();
    /// Adds the primary (default) button.
    QPushButton *addPrimaryButton(const QString &text);
    QLabel *titleLabel() const { return m_title; }
    QToolButton *closeButton() const { return m_close; }
    QScrollArea *scrollArea() const { return m_scroll; }
    QRect panelRect() const;

protected:
    QRect panelPlace() const override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    /// Enter in a one-line field presses the primary button.
    void keyPressEvent(QKeyEvent *event) override;

private:
    int contentHeight(int panelWidth) const;

    Sizing m_sizing;
    QWidget *m_header = nullptr;
    QLabel *m_title = nullptr;
    QToolButton *m_close = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_body = nullptr;
    QVBoxLayout *m_bodyLayout = nullptr;
    QWidget *m_footer = nullptr;
    QHBoxLayout *m_bottomBar = nullptr;
    QPushButton *m_primary = nullptr;
};

} // namespace pelorin::board
