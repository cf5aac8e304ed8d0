/*
 * Builds the accounts drawer as a child that covers its host, and moves it between open and
 * dismiss. A removal runs in a circle: a row control or a key calls the state's removeAccount, the
 * state's signals move the model's rows, and the model's signals call updateCount, which refreshes
 * the chip and the list's height. The host's size reaches the panel through eventFilter,
 * setGeometry, resizeEvent and layoutPanel. "Add Account" changes nothing here; it is passed on as
 * addAccountRequested.
 */
#include "accounts_drawer.h"

#include "account_list_delegate.h"
#include "account_list_model.h"
#include "global/widgets/divider_line.h"
#include "global/widgets/drawer_panel.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/plain_label.h"
#include "global/widgets/row_controls.h"
#include "global/widgets/theme.h"
#include "mail/models/unified_mail_state.h"
#include "mail_look.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace pelorin::mail {

AccountsDrawer::AccountsDrawer(UnifiedMailState *state, QWidget *host)
    : QWidget(host)
    , m_state(state)
{
    setObjectName(QStringLiteral("accountsDrawer"));
    setAccessibleName(QStringLiteral("Connected Accounts"));
    // The drawer is in no layout of the host, so watching the host's resize events is how it keeps
    // covering it. The host must not be null.
    host->installEventFilter(this);

    // Tab goes round the panel's controls only; Escape anywhere in it closes the drawer.
    m_panel = new global::DrawerPanel(this);
    m_panel->setObjectName(QStringLiteral("accountsDrawerPanel"));
    // This attribute makes Qt draw a style sheet background on a custom widget class. The object
    // name in the selector keeps the white from spreading to the child widgets.
    m_panel->setAttribute(Qt::WA_StyledBackground, true);
    m_panel->setStyleSheet(QStringLiteral("#accountsDrawerPanel { background: white; }"));
    auto *layout = new QVBoxLayout(m_panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *header = new QWidget(m_panel);
    header->setObjectName(QStringLiteral("accountsDrawerHeader"));
    header->setAttribute(Qt::WA_StyledBackground, true);
    header->setStyleSheet(
        QStringLiteral("#accountsDrawerHeader { background: %1; }").arg(MailLook::blue().name()));
    auto *headerLayout = new QVBoxLayout(header);
    headerLayout->setContentsMargins(16, 24, 16, 16);
    headerLayout->setSpacing(10);
    auto *title = global::makeLabel(QStringLiteral("Connected Accounts"), header);
    title->setFont(MailLook::font(20, QFont::Bold));
    title->setStyleSheet(QStringLiteral("color: white;"));
    m_count = global::makeLabel(QString(), header);
    m_count->setObjectName(QStringLiteral("accountCountChip"));
    m_count->setFont(MailLook::font(13, QFont::Medium));
    m_count->setStyleSheet(QStringLiteral("color: white; background: %1; border-radius: 12px; "
                                          "padding: 4px 12px;")
                               .arg(MailLook::darkBlue().name()));
    headerLayout->addWidget(title);
    headerLayout->addWidget(m_count, 0, Qt::AlignLeft);
    layout->addWidget(header);

    m_model = new AccountListModel(state, this);
    m_list = new QListView(m_panel);
    m_list->setObjectName(QStringLiteral("accountList"));
    m_list->setAccessibleName(QStringLiteral("Accounts"));
    m_list->setModel(m_model);
    auto *delegate = new AccountListDelegate(m_list);
    m_list->setItemDelegate(delegate);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setMouseTracking(true);
    m_list->setUniformItemSizes(true);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    m_list->installEventFilter(this);
    // A click on an account's remove cross removes it; Tab reaches the cross.
    global::RowControls::attach(m_list, [this](const QModelIndex &index, const QRect &rowRect) {
        const int row = index.row();
        return QList<global::RowControl>{
            {QStringLiteral("Remove ") + index.data(AccountListModel::EmailRole).toString(),
             AccountListDelegate::closeButtonRect(rowRect),
             [this, row] {
                 // The state is held by a guarded pointer, so a removal asked for after its
                 // destruction does nothing.
                 if (m_state)
                     m_state->removeAccount(row);
             }}};
    });
    layout->addWidget(m_list);

    layout->addWidget(global::makeDivider(Qt::Horizontal, m_panel, MailLook::divider()));

    m_add = new QPushButton(QStringLiteral("Add Account"), m_panel);
    m_add->setObjectName(QStringLiteral("addAccountButton"));
    m_add->setAccessibleName(QStringLiteral("Add Account"));
    m_add->setIcon(global::IconFont::icon(QStringLiteral("plus"), MailLook::blue(), 24));
    m_add->setIconSize(QSize(24, 24));
    m_add->setFont(MailLook::font(15, QFont::Bold));
    m_add->setCursor(Qt::PointingHandCursor);
    m_add->setStyleSheet(
        QStringLiteral(
            "QPushButton { text-align: left; border: none; border-radius: 0; background: white; "
            "color: %1; padding: 14px 16px; }"
            "QPushButton:hover, QPushButton:focus { background: %2; }")
            .arg(QColor(global::Theme::Shade::grey900).name(),
                 QColor(global::Theme::Shade::grey100).name()));
    layout->addWidget(m_add);
    // The stretch takes the height left over, which keeps the button directly under the list
    // instead of spreading the widgets out.
    layout->addStretch(1);

    connect(m_add, &QPushButton::clicked, this, &AccountsDrawer::addAccountRequested);
    connect(m_panel, &global::DrawerPanel::closeRequested, this, &AccountsDrawer::dismiss);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &AccountsDrawer::updateCount);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &AccountsDrawer::updateCount);
    // Accounts already in the state when the model was made caused no rowsInserted, so the first
    // count and list height are set by hand.
    updateCount();
    hide();
}

// An explicit opener wins. Otherwise the focused widget is taken, but only if it lies outside the
// drawer: a control inside is hidden together with it and could not take the focus back.
void AccountsDrawer::open(QWidget *opener)
{
    QWidget *focused = QApplication::focusWidget();
    if (!opener && focused && focused != this && !isAncestorOf(focused))
        opener = focused;
    m_opener = opener;
    // A child's geometry is in its parent's coordinates, so the host's own rect covers it
    // completely. raise() then puts the drawer above siblings that were stacked over it.
    setGeometry(parentWidget()->rect());
    show();
    raise();
    m_list->setFocus(Qt::PopupFocusReason);
    // The keys that remove an account act on the current row, so a list without one starts at the
    // first. A row that is still current from an earlier opening is kept.
    if (!m_list->currentIndex().isValid() && m_model->rowCount() > 0)
        m_list->setCurrentIndex(m_model->index(0));
}

void AccountsDrawer::dismiss()
{
    // Back to where the drawer was opened from, before hiding would pass the focus on to
    // whatever follows the drawer in the window.
    QWidget *focused = QApplication::focusWidget();
    // Focus that has already moved outside the drawer is left where it is.
    const bool focusInside = focused && (focused == this || isAncestorOf(focused));
    // The opener may have been destroyed, hidden or disabled while the drawer was open; the
    // guarded pointer covers the first case and the two checks the others.
    if (focusInside && m_opener && m_opener->isVisible() && m_opener->isEnabled())
        m_opener->setFocus(Qt::OtherFocusReason);
    hide();
}

void AccountsDrawer::updateCount()
{
    // The word stays plural for one account, as the header has always read.
    m_count->setText(QString::number(m_model->rowCount()) + QStringLiteral(" accounts"));
    m_count->setAccessibleName(m_count->text());
    updateListHeight();
}

// Three accounts give 3 * 64 = 192, and none gives 0. The list is set up without a frame, so the
// frame term adds nothing now, but it keeps the sum right if a frame is turned on.
void AccountsDrawer::updateListHeight()
{
    // The list is only as tall as its rows, so "Add Account" follows the last one; when the
    // panel is too short the list shrinks and scrolls.
    m_list->setMaximumHeight(m_model->rowCount() * AccountListDelegate::rowHeight()
                             + 2 * m_list->frameWidth());
}

void AccountsDrawer::layoutPanel()
{
    // At least 56 pixels of scrim stay free to tap while the host is that wide. A host of 360
    // gives the full 304, one of 320 gives 320 - 56 = 264, and one under 56 gives 0 instead of a
    // negative width.
    const int width = std::min(panelWidth, std::max(0, this->width() - 56));
    m_panel->setGeometry(0, 0, width, height());
}

void AccountsDrawer::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutPanel();
}

void AccountsDrawer::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // An alpha of 82 out of 255 darkens the host by about a third and leaves it visible.
    painter.fillRect(rect(), QColor(0, 0, 0, 82));
}

void AccountsDrawer::mousePressEvent(QMouseEvent *event)
{
    // Presses that the panel's widgets let through can arrive here too, so the position decides
    // whether the scrim was hit. Both sides of the test are in the drawer's coordinates.
    if (!m_panel->geometry().contains(event->position().toPoint()))
        dismiss();
    // Accepting the press stops it from travelling on to the host beneath.
    event->accept();
}

bool AccountsDrawer::eventFilter(QObject *watched, QEvent *event)
{
    // There is no return here: the host still has to handle its own resize.
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const QModelIndex current = m_list->currentIndex();
        if ((key->key() == Qt::Key_Delete || key->key() == Qt::Key_Backspace) && current.isValid()
            && m_state) {
            m_state->removeAccount(current.row());
            // Returning true consumes the key, so the list does not handle it as well. Without a
            // current row or a state, the key goes on to the list as usual.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace pelorin::mail
