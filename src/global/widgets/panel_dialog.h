#pragma once

#include "global/widgets/overlay_frame.h"

#include <QColor>
#include <QMargins>

class QAbstractButton;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace pelorin::global {

/// How the panel takes its place in a window: the width, then the height, then centred with
/// a margin of the window kept round it.
struct PanelDialogSizing
{
    /// The width when no share applies; 0 with no share: the window's width.
    int maxWidth = 600;
    /// When set, the width is this share of the window's (no more than maxWidth when set).
    qreal widthShare = 0;
    /// Below this window width the width is narrowShare of the window's.
    int narrowBelow = 0;
    qreal narrowShare = 1.0;
    /// Never narrower, unless the window is.
    int minWidth = 0;
    /// When set, the tallest panel in pixels.
    int maxHeight = 0;
    /// The tallest panel, as a share of the window's height.
    qreal heightShare = 0.9;
    /// Takes the tallest height whatever the content.
    bool fillHeight = false;
    /// Covers the whole window, square (a page opened as a dialog).
    bool fullWindow = false;
    /// Room of the dimmed window kept round the panel.
    int margin = 16;
    /// The room below narrowBelow; margin's when negative.
    int narrowMargin = -1;
};

/// What a dialog's drawing sets for its frame; the kit's look where left unset.
struct PanelDialogLook
{
    static constexpr int cornerRadius = 16;

    QColor fill;                ///< the panel; the theme's surface when invalid
    int radius = cornerRadius;  ///< the panel's corners
    QColor headerFill;          ///< the header band; the panel's fill when invalid
    bool headerDivider = false; ///< a line under the header
    bool closeFirst = false;    ///< the close control at the header's leading edge
};

/// The one frame of the dialogs drawn inside the window: over the whole dimmed window a rounded
/// panel placed by one sizing rule, a header (an optional back control, the title, the dialog's
/// own header buttons and one close control), a body that scrolls or not, and a bottom bar.
/// Enter on a focused button presses it, and in a one-line field clicks the default button; a
/// tap outside, Escape or the close control close it without a result. A dialog whose look is drawn
/// for it (its own header, its own fill) gives that as parameters; it draws no frame of its own.
class PanelDialog : public OverlayFrame
{
    Q_OBJECT

public:
    using Sizing = PanelDialogSizing;
    using Look = PanelDialogLook;

    static constexpr int cornerRadius = PanelDialogLook::cornerRadius;
    /// The header's height for a title on one line.
    static constexpr int headerHeight = 56;

    /// A dialog over cover (a window or its root frame) that closes with origin; an empty
    /// title draws no header (the content draws the one its dialog is drawn with).
    PanelDialog(QWidget *cover,
                QWidget *origin,
                const QString &title,
                const Sizing &sizing,
                const Look &look = {});

    /// The panel's place in a window of the given size for a content of contentHeight.
    static QRect panelGeometry(const QSize &window, const Sizing &sizing, int contentHeight);
    /// The frame holding widget, or null.
    static PanelDialog *of(QWidget *widget) { return enclosing<PanelDialog>(widget); }

    /// Makes content (which the dialog then owns) the body; a scrolling body keeps padding
    /// round content inside the scroll area, a fixed one round it in the panel.
    void setContent(QWidget *content, bool scrolls, const QMargins &padding = QMargins());
    /// The body's layout in a scrolling body made on first use, for a form's fields.
    QVBoxLayout *bodyLayout();
    /// The bottom bar's layout, made on first use; right-aligned buttons follow a stretch.
    QHBoxLayout *bottomBar();
    /// Adds "Cancel" to the bottom bar; it closes the dialog.
    QPushButton *addCancelButton();
    /// Adds the primary button to the bottom bar; it is the default button.
    QPushButton *addPrimaryButton(const QString &text);
    /// Puts button in the header, between the title and the close control.
    void addHeaderButton(QAbstractButton *button);
    /// Shows or hides the back control at the header's leading edge.
    void setBackVisible(bool visible);
    /// Changes the drawn look (fill, corners, header band).
    void setLook(const Look &look);
    const Look &look() const { return m_look; }
    const Sizing &sizing() const { return m_sizing; }

    /// Shows the dialog above the window and focuses its first field.
    void open();
    /// Sets the Tab order to the order on screen: the header's line, the content line by line,
    /// the bottom bar (a part scrolled inside the content counted as laid out). Done on opening,
    /// as the content grows and before each Tab; a content that swaps what it shows (a form
    /// after its loading state) asks for it again.
    void orderTabs();

    QWidget *header() const { return m_header; }
    QLabel *titleLabel() const { return m_title; }
    QToolButton *closeButton() const { return m_close; }
    QToolButton *backButton() const { return m_back; }
    QScrollArea *scrollArea() const { return m_scroll; }
    /// The content given to setContent(), or the scrolling body of bodyLayout().
    QWidget *content() const { return m_content; }
    QRect panelRect() const { return panel()->geometry(); }

Q_SIGNALS:
    /// The back control was pressed.
    void backRequested();

protected:
    QRect panelPlace() const override;
    bool focusNextPrevChild(bool next) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int contentHeight(int panelWidth) const;

    void applyLook();

    Sizing m_sizing;
    Look m_look;
    QVBoxLayout *m_column = nullptr;
    QWidget *m_header = nullptr;
    QHBoxLayout *m_headerRow = nullptr;
    QWidget *m_divider = nullptr;
    QLabel *m_title = nullptr;
    QToolButton *m_back = nullptr;
    QToolButton *m_close = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_content = nullptr;
    QVBoxLayout *m_bodyLayout = nullptr;
    QWidget *m_footer = nullptr;
    QHBoxLayout *m_bottomBar = nullptr;
};

} // namespace pelorin::global
