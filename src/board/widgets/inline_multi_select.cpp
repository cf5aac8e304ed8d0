/*
 * Shows the chosen options' names in a box and opens a panel of check boxes under it. Two lists
 * hold the choice: m_selectedIds, which the owner sets and the box shows, and m_working, which
 * ticks change and selectionChanged carries. A tick therefore reaches the box only once the owner
 * answers with setSelectedIds. The panel, its search field and its list are built anew at each
 * opening, while the option model lives as long as the box. While a panel exists, an event filter
 * on the box and its ancestors calls placePanel to keep it in place.
 */
#include "inline_multi_select.h"

#include "board/widgets/facet_option_model.h"
#include "board/widgets/outlined_box.h"
#include "global/widgets/accessible_roles.h"
#include "global/widgets/card_shadow.h"
#include "global/widgets/check_list_delegate.h"
#include "global/widgets/drop_down_look.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/palette_colors.h"
#include "global/widgets/popup_closer.h"
#include "global/widgets/theme.h"

#include <QBoxLayout>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QToolButton>

namespace pelorin::board {

namespace {

constexpr int boxHeight = 40;
constexpr int panelGap = 8;
constexpr int panelMaxHeight = 300;

} // namespace

InlineMultiSelect::InlineMultiSelect(QString facetLabel, QString facetIcon, QWidget *parent)
    : QWidget(parent)
    , m_facetLabel(std::move(facetLabel))
{
    setFocusPolicy(Qt::StrongFocus);
    // A reader meets a button that opens the facet's options, as a click on the box does.
    global::AccessibleRoles::markButton(this);
    // Its box darkens under the pointer, as a combo box's does.
    setAttribute(Qt::WA_Hover);
    setFixedHeight(boxHeight);
    setCursor(Qt::PointingHandCursor);
    const auto &colors = global::Theme::colors();

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 0, 1, 0);
    row->setSpacing(6);
    m_icon = new QLabel(this);
    m_icon->setPixmap(global::IconFont::pixmap(facetIcon, colors.onSurfaceVariant, 18));
    row->addWidget(m_icon);
    m_text = new QLabel(this);
    m_text->setTextFormat(Qt::PlainText);
    m_text->setMinimumWidth(20);
    // The label's own text must not decide the width, or long names would widen the whole box.
    // refreshBox shortens the text to the width the layout gives.
    m_text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(m_text, 1);
    m_clear = new QToolButton(this);
    m_clear->setIcon(global::IconFont::icon(QStringLiteral("close"), colors.onSurfaceVariant, 16));
    m_clear->setAutoRaise(true);
    m_clear->setAccessibleName(QStringLiteral("Clear ") + m_facetLabel);
    m_clear->setToolTip(QStringLiteral("Clear"));
    row->addWidget(m_clear);
    // The kit's drop-down arrow, in the room a combo box gives it.
    m_arrow = new QLabel(this);
    m_arrow->setPixmap(global::DropDownLook::arrowPixmap(true, devicePixelRatioF()));
    m_arrow->setAlignment(Qt::AlignCenter);
    m_arrow->setFixedWidth(global::DropDownLook::arrowRoom);
    row->addWidget(m_arrow);

    m_model = new FacetOptionModel(this);
    // Ids are appended, so m_working is in the order of ticking, not of the options. The model is
    // updated before the signal, so the tick shows even if the owner does not answer.
    connect(m_model, &FacetOptionModel::toggled, this, [this](const QString &id, bool ticked) {
        if (ticked)
            m_working.append(id);
        else
            m_working.removeOne(id);
        m_model->setChosen(m_working);
        emit selectionChanged(m_working);
    });
    // Empties the working copy only; the names and this button stay until the owner calls
    // setSelectedIds.
    connect(m_clear, &QToolButton::clicked, this, [this] {
        m_working.clear();
        m_model->setChosen(m_working);
        emit selectionChanged(QStringList());
    });
    refreshBox();
}

InlineMultiSelect::~InlineMultiSelect()
{
    // The panel is a child of the window, not of this widget, so it would outlive the box if it
    // were not removed here.
    removePanel();
}

void InlineMultiSelect::setOptions(FacetOptions options)
{
    m_options = std::move(options);
    // A closed panel needs no update, as showPanel hands m_options to the model at the next
    // opening.
    if (isPanelOpen())
        m_model->setOptions(m_options, m_searchText);
    refreshBox();
}

void InlineMultiSelect::setSelectedIds(QStringList ids)
{
    // Both lists become ids, so ticks the owner did not take over are dropped here.
    m_selectedIds = ids;
    m_working = std::move(ids);
    m_model->setChosen(m_working);
    refreshBox();
}

QString InlineMultiSelect::boxText() const
{
    // Names come in option order, whatever the order of the ids: options a Red, b Blue, c Green
    // with ids c, a give "Red, Green". Ids without an option and options without a name add
    // nothing.
    QStringList names;
    for (const FacetOption &option : m_options) {
        if (!option.name.isEmpty() && m_selectedIds.contains(option.id))
            names.append(option.name);
    }
    return names.isEmpty() ? m_facetLabel : names.join(QStringLiteral(", "));
}

void InlineMultiSelect::refreshBox()
{
    const QString text = boxText();
    const auto &colors = global::Theme::colors();
    const bool showsNames = text != m_facetLabel;
    global::setTextColor(m_text, showsNames ? colors.onSurface : colors.onSurfaceVariant);
    // Cut to the label's present width, which is why resizeEvent must call this method again.
    m_text->setText(m_text->fontMetrics().elidedText(text, Qt::ElideRight, m_text->width()));
    m_text->setToolTip(showsNames ? text : QString());
    // Goes by the ids, not by the text: ids that match no option leave the label showing but can
    // still be cleared.
    m_clear->setVisible(!m_selectedIds.isEmpty());
    setAccessibleName(m_facetLabel);
    setAccessibleDescription(showsNames ? text : QStringLiteral("None chosen"));
}

QSize InlineMultiSelect::sizeHint() const
{
    return {160, boxHeight};
}

void InlineMultiSelect::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    refreshBox();
    placePanel();
}

void InlineMultiSelect::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintOutlinedBox(painter, *this);
}

void InlineMultiSelect::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
    togglePanel();
}

void InlineMultiSelect::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return
        || event->key() == Qt::Key_Enter) {
        togglePanel();
        return;
    }
    QWidget::keyPressEvent(event);
}

void InlineMultiSelect::togglePanel()
{
    if (isPanelOpen())
        removePanel();
    else
        showPanel();
}

void InlineMultiSelect::showPanel()
{
    // The panel needs a window around the box to lie on. A box that is itself the window opens
    // none.
    QWidget *host = window();
    if (!host || host == this)
        return;
    auto *panel = new QWidget(host);
    panel->setObjectName(QStringLiteral("facetPanel"));
    panel->setAccessibleName(m_facetLabel + QStringLiteral(" options"));
    global::setFillColor(panel, global::Theme::colors().surfaceContainerLowest);
    // Drawn once under the panel: a blur effect would re-render it at each caret blink.
    global::CardShadow::attach(panel, 8, QPoint(0, 4), QColor(0, 0, 0, 60), 0);

    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(6);
    m_search = new QLineEdit(panel);
    m_search->setPlaceholderText(QStringLiteral("Search..."));
    m_search->setAccessibleName(QStringLiteral("Search ") + m_facetLabel);
    // Set before textChanged is connected below, so bringing the text back does not filter the
    // list.
    m_search->setText(m_searchText);
    column->addWidget(m_search);
    m_list = new QListView(panel);
    m_list->setAccessibleName(m_facetLabel + QStringLiteral(" options"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setUniformItemSizes(true);
    // A view does not own its delegate, so the list is made its parent. The model belongs to the
    // box and survives the panel.
    m_list->setItemDelegate(new global::CheckListDelegate(m_list));
    m_list->setModel(m_model);
    column->addWidget(m_list, 1);
    // A reopened panel lists every option; the kept text filters again at its next change.
    m_model->setOptions(m_options, QString());
    m_model->setChosen(m_working);
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_searchText = text;
        m_model->setOptions(m_options, text);
        placePanel();
    });
    // The panel is the context object, so the connection ends with it. With the box as context,
    // each opening would add one more connection to the lasting model.
    connect(m_model, &QAbstractItemModel::modelReset, panel, [this] { placePanel(); });

    // Must be set before placePanel runs, which returns at once without a panel.
    m_panel = panel;
    m_isOpen = true;
    global::PopupCloser::attach(panel, this, [this] { removePanel(); });
    watchAncestors(true);
    placePanel();
    panel->show();
    panel->raise();
    m_search->setFocus();
}

void InlineMultiSelect::removePanel()
{
    // May run with no panel open, as from the destructor; then there is nothing to hide or delete.
    watchAncestors(false);
    if (m_panel) {
        m_panel->hide();
        // The call can come from an event still being handled inside the panel, so the panel is
        // hidden now and deleted once the event loop is back in control.
        m_panel->deleteLater();
    }
    m_panel = nullptr;
    // Plain pointers to the panel's children, which would dangle after the deletion.
    m_search = nullptr;
    m_list = nullptr;
    m_isOpen = false;
}

void InlineMultiSelect::placePanel()
{
    if (!m_panel)
        return;
    QWidget *host = m_panel->parentWidget();
    const QPoint topLeft = mapTo(host, QPoint(0, height() + panelGap));
    const int rows = int(m_model->shown().size());
    // sizeHintForRow gives -1 when the list has no rows, so the delegate's fixed height is the
    // lower bound.
    const int rowHeight =
        m_list ? std::max(m_list->sizeHintForRow(0), int(global::CheckListDelegate::rowHeight))
               : int(global::CheckListDelegate::rowHeight);
    // Margin, search field, spacing, rows and lower room. A 24 px field and five rows of 32 px
    // want 8 + 24 + 6 + 160 + 12 = 210 px; twenty rows want 530 + 160 = 690 and are cut to 300,
    // and the list scrolls.
    const int wanted =
        8 + (m_search ? m_search->sizeHint().height() : 36) + 6 + rows * rowHeight + 12;
    // What is left down to the window's lower edge, less 8 px: a 600 px window with the panel
    // starting at 400 leaves 192. The floor of 80 px wins near the edge, where the panel then runs
    // past it.
    const int room = std::max(80, host->height() - topLeft.y() - 8);
    m_panel->setGeometry(
        topLeft.x(), topLeft.y(), width(), std::min({wanted, panelMaxHeight, room}));
    if (m_list)
        m_list->setVisible(rows > 0);
}

void InlineMultiSelect::watchAncestors(bool watch)
{
    // Old filters go first on both paths, so a widget is not listed twice. Entries turn null when
    // their widget is deleted.
    for (const QPointer<QWidget> &widget : std::as_const(m_watched)) {
        if (widget)
            widget->removeEventFilter(this);
    }
    m_watched.clear();
    if (!watch)
        return;
    // The panel follows the box when anything between it and the window moves or resizes.
    for (QWidget *widget = this; widget; widget = widget->parentWidget()) {
        widget->installEventFilter(this);
        m_watched.append(widget);
        if (widget->isWindow())
            break;
    }
}

bool InlineMultiSelect::eventFilter(QObject *watched, QEvent *event)
{
    // The event is only looked at and then passed on, so the watched widget still handles its own
    // move or resize.
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
        placePanel();
    return QWidget::eventFilter(watched, event);
}

void InlineMultiSelect::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // The panel is not a child of the box, so hiding the box does not hide it. m_isOpen stays
    // true, and showEvent uses that to bring the panel back.
    if (m_panel)
        m_panel->hide();
}

void InlineMultiSelect::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_panel && m_isOpen) {
        placePanel();
        m_panel->show();
        m_panel->raise();
    }
}

} // namespace pelorin::board
