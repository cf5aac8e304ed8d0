/*
 * Builds the view of one message from its own copy of the data, so later changes to the caller's
 * object do not reach it. The constructor assembles the widget tree through the build functions,
 * which read that copy and keep pointers to the widgets needed later. From then on the event
 * filter reacts to resizes: it shortens the title again and turns the summary buttons between a
 * row and a stack. Whether the app bar was built also decides whether the back keys work.
 */
#include "email_detail_view.h"

#include "global/widgets/divider_line.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/icon_tool_button.h"
#include "global/widgets/plain_label.h"
#include "global/widgets/theme.h"
#include "mail/widgets/first_character.h"
#include "mail/widgets/mail_look.h"
#include "mail/widgets/spaced_text_block.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>

namespace pelorin::mail {

namespace {
constexpr int avatarSize = 48;
} // namespace

// The copy in m_email has to be in place before the body runs, because the build functions read it
// instead of the parameter. The summary and header start as children of this view and move under
// the column when its layout takes them.
EmailDetailView::EmailDetailView(const Email &email, bool asPage, QWidget *parent)
    : QWidget(parent)
    , m_email(email)
{
    setObjectName(QStringLiteral("emailDetailView"));
    setAccessibleName(email.subject);
    // A plain QWidget subclass does not paint a style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground, true);
    // The id selector keeps the background to this widget; a bare declaration would cascade into
    // the children.
    setStyleSheet(QStringLiteral("#emailDetailView { background: %1; }")
                      .arg(QColor(global::Theme::Shade::grey50).name()));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (asPage)
        layout->addWidget(buildAppBar());

    auto *card = new QFrame(this);
    card->setObjectName(QStringLiteral("emailCard"));
    global::Theme::makeCard(card);
    auto *cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(1, 1, 1, 1);
    auto *scroll = new QScrollArea(card);
    scroll->setFrameShape(QFrame::NoFrame);
    // The column follows the viewport's width, so a narrower view makes the content adapt instead
    // of scrolling sideways; the horizontal bar is off for the same reason.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    // Created without a parent: the scroll area becomes its owner in setWidget below.
    auto *column = new QWidget;
    column->setObjectName(QStringLiteral("emailColumn"));
    column->setStyleSheet(QStringLiteral("#emailColumn { background: transparent; }"));
    auto *columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(20, 20, 20, 20);
    columnLayout->setSpacing(16);
    columnLayout->addWidget(buildSummary());
    columnLayout->addWidget(buildHeader());

    auto *subject = global::makeLabel(email.subject, column, true);
    subject->setObjectName(QStringLiteral("emailSubject"));
    subject->setFont(MailLook::font(24, QFont::Bold));
    subject->setSelectable(true);
    columnLayout->addWidget(subject);

    columnLayout->addWidget(global::makeDivider(Qt::Horizontal, column, MailLook::divider()));

    auto *body = new SpacedTextBlock(bodyText(), 1.5, column);
    body->setObjectName(QStringLiteral("emailBody"));
    body->setFont(MailLook::font(16));
    columnLayout->addWidget(body);
    columnLayout->addStretch(1);
    // Comes after the column has its layout and content, because QScrollArea expects the layout to
    // be set before it takes the widget.
    scroll->setWidget(column);
    cardLayout->addWidget(scroll);

    auto *cardHolder = new QVBoxLayout;
    cardHolder->setContentsMargins(16, 16, 16, 16);
    cardHolder->addWidget(card);
    layout->addLayout(cardHolder, 1);
}

QString EmailDetailView::bodyText()
{
    return QStringLiteral(
        "This is the full email content. Lorem ipsum dolor sit amet, consectetur adipiscing "
        "elit. Phasellus interdum porta sapien, ac ultricies urna mattis sed. Cras in orci vitae "
        "neque efficitur malesuada. Ut sed interdum nisi. Integer laoreet, nibh at vehicula "
        "tincidunt, neque leo volutpat orci, non ultrices dui nisl ut ipsum.");
}

// Called only for a page. The two members set here stay null in a pane, and updateTitle and
// keyPressEvent use that to tell the two uses apart.
QWidget *EmailDetailView::buildAppBar()
{
    m_appBar = new QWidget(this);
    m_appBar->setObjectName(QStringLiteral("emailPageAppBar"));
    QHBoxLayout *layout = MailLook::makeAppBarRow(m_appBar, 56);
    layout->setContentsMargins(8, 0, 16, 0);
    global::IconButtonLook look;
    look.iconSize = 24;
    look.color = Qt::black;
    auto *back = global::makeIconButton(
        QStringLiteral("arrow-left"), QStringLiteral("Back"), m_appBar, look);
    // UnifiedMailScreen looks the button up by this name to focus it when the page opens, so both
    // places must change together.
    back->setObjectName(QStringLiteral("backButton"));
    connect(back, &QToolButton::clicked, this, &EmailDetailView::backRequested);
    m_title = global::makeLabel(m_email.subject, m_appBar);
    m_title->setObjectName(QStringLiteral("emailPageTitle"));
    m_title->setFont(MailLook::font(20, QFont::Medium));
    // With the Ignored policy the title takes whatever width the row leaves and its text has no
    // say. Otherwise a long subject would widen the bar, and setting a shortened text could change
    // the width it was computed from.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Screen readers get the whole subject even while the visible text is cut short.
    m_title->setAccessibleName(m_email.subject);
    // The first resize, when the layout gives the label its width, already triggers the
    // shortening.
    m_title->installEventFilter(this);
    layout->addWidget(back);
    layout->addWidget(m_title, 1);
    return m_appBar;
}

QWidget *EmailDetailView::buildSummary()
{
    auto *box = new QFrame(this);
    box->setObjectName(QStringLiteral("aiSummary"));
    box->setStyleSheet(QStringLiteral("#aiSummary { background: %1; border: 1px solid %2; "
                                      "border-radius: 8px; }")
                           .arg(MailLook::paleBlue().name(), MailLook::lightBlue().name()));
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(8);
    auto *heading = global::makeLabel(QStringLiteral("AI Summary:"), box);
    heading->setFont(MailLook::font(15, QFont::Bold));
    heading->setStyleSheet(QStringLiteral("color: %1;").arg(MailLook::darkBlue().name()));
    auto *text = global::makeLabel(QStringLiteral("Key points are highlighted below. You can "
                                                  "quickly convert this into tasks or schedule "
                                                  "a meeting."),
                                   box,
                                   true);
    text->setFont(MailLook::font(14));
    layout->addWidget(heading);
    layout->addWidget(text);

    m_buttonRow = new QWidget(box);
    m_buttonRow->setObjectName(QStringLiteral("summaryButtons"));
    m_buttonLayout = new QBoxLayout(QBoxLayout::LeftToRight, m_buttonRow);
    m_buttonLayout->setContentsMargins(0, 4, 0, 0);
    m_buttonLayout->setSpacing(8);
    // The row must not hold the column wide: it decides itself when to stack its buttons.
    m_buttonLayout->setSizeConstraint(QLayout::SetNoConstraint);
    // The row's width comes from the column alone, so turning the buttons never changes the width
    // that the decision rests on.
    m_buttonRow->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // These demonstration buttons do nothing when pressed.
    const QStringList labels = {QStringLiteral("Convert to Tasks"),
                                QStringLiteral("Create Meeting with ") + m_email.sender,
                                QStringLiteral("Chat with ") + m_email.sender};
    // Two of the labels contain the sender's name, so the width the row needs differs between
    // messages and has to be measured.
    for (const QString &label : labels) {
        auto *button = new QPushButton(label, m_buttonRow);
        button->setAccessibleName(label);
        global::Theme::setButtonVariant(button, global::Theme::ButtonVariant::Outlined);
        // Left alignment keeps each button at its natural width when stacked; without it the
        // buttons would stretch across the row.
        m_buttonLayout->addWidget(button, 0, Qt::AlignLeft);
        m_summaryButtons.append(button);
    }
    // Takes up the room left after the last button, so the buttons stay packed at the start in
    // either direction.
    m_buttonLayout->addStretch(1);
    // Installed last, when the layout and the button list that updateButtonRowDirection reads are
    // complete.
    m_buttonRow->installEventFilter(this);
    layout->addWidget(m_buttonRow);
    return box;
}

QWidget *EmailDetailView::buildHeader()
{
    auto *header = new QWidget(this);
    auto *layout = new QHBoxLayout(header);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    m_avatar = global::makeLabel(firstCharacter(m_email.sender), header);
    m_avatar->setObjectName(QStringLiteral("senderAvatar"));
    m_avatar->setAccessibleName(QStringLiteral("Avatar of ") + m_email.sender);
    m_avatar->setFixedSize(avatarSize, avatarSize);
    m_avatar->setAlignment(Qt::AlignCenter);
    m_avatar->setFont(MailLook::font(20, QFont::Medium));
    // A radius of half the side, 48 / 2 = 24 pixels, turns the square label into a circle.
    m_avatar->setStyleSheet(QStringLiteral("background: %1; color: white; border-radius: %2px;")
                                .arg(MailLook::blue().name())
                                .arg(avatarSize / 2));
    auto *names = new QVBoxLayout;
    names->setSpacing(2);
    auto *sender = global::makeLabel(m_email.sender, header, true);
    sender->setObjectName(QStringLiteral("emailSender"));
    sender->setFont(MailLook::font(20, QFont::Bold));
    auto *time = global::makeLabel(m_email.time, header);
    time->setObjectName(QStringLiteral("emailTime"));
    time->setFont(MailLook::font(14));
    time->setStyleSheet(QStringLiteral("color: %1;").arg(MailLook::grey().name()));
    names->addWidget(sender);
    names->addWidget(time);
    layout->addWidget(m_avatar, 0, Qt::AlignTop);
    layout->addLayout(names, 1);
    return header;
}

// Compares the width of all buttons side by side with the row's width. Hints of 130, 200 and 150
// with two gaps of 8 need 496 pixels: a row 500 wide keeps them side by side, one 490 wide stacks
// them. An exact fit still counts as a row.
void EmailDetailView::updateButtonRowDirection()
{
    // The three buttons share a row while they fit and stack otherwise.
    int needed = 0;
    for (QPushButton *button : std::as_const(m_summaryButtons))
        needed += button->sizeHint().width();
    // There is one gap fewer than there are buttons. The layout's side margins are 0, so they need
    // no share here.
    needed += m_buttonLayout->spacing() * int(m_summaryButtons.size() - 1);
    const auto direction =
        needed <= m_buttonRow->width() ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    // Turning the row changes its height and so causes another resize. That pass finds the same
    // width and the same direction, and the check ends it there.
    if (m_buttonLayout->direction() != direction)
        m_buttonLayout->setDirection(direction);
}

// Shortens from the full subject each time, not from the text on display, so that widening the
// page brings hidden words back.
void EmailDetailView::updateTitle()
{
    if (!m_title)
        return;
    m_title->setText(
        m_title->fontMetrics().elidedText(m_email.subject, Qt::ElideRight, m_title->width()));
}

void EmailDetailView::keyPressEvent(QKeyEvent *event)
{
    // The modifiers must be Alt alone; Alt+Shift+Left, for example, is not taken as back.
    const bool back = event->key() == Qt::Key_Escape
                      || (event->key() == Qt::Key_Left && event->modifiers() == Qt::AltModifier);
    // Without an app bar the keys go on to the base class, which leaves them for the parent
    // widgets.
    if (m_appBar && back) {
        // The event is still used after this signal, so a receiver must not delete the view
        // directly; UnifiedMailScreen uses deleteLater.
        Q_EMIT backRequested();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Only observes: the result comes from the base class, so the watched widgets still handle their
// resize. In a pane m_title is null and matches no watched object.
bool EmailDetailView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_buttonRow && event->type() == QEvent::Resize)
        updateButtonRowDirection();
    if (watched == m_title && event->type() == QEvent::Resize)
        updateTitle();
    return QWidget::eventFilter(watched, event);
}

} // namespace pelorin::mail
