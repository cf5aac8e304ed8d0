/*
 * Builds the chat panel and runs its conversation. The constructor stacks header, message list and
 * input bar; the send button passes the typed text to sendMessage, which stores it, waits for
 * processMessage and stores the reply. After each of these steps rebuildMessages discards the
 * list's widgets and creates them anew from m_messages and m_isTyping, so a change to either shows
 * only after a rebuild. The coroutines can outlast the panel, so they check that it still exists
 * after a wait before they touch its members.
 */
#include "lumexa_panel.h"

#include "global/utils/app_exception.h"
#include "global/utils/sleep_while_alive.h"
#include "global/widgets/chip.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/icon_tool_button.h"
#include "global/widgets/page_scroll_area.h"
#include "global/widgets/plain_label.h"
#include "global/widgets/popup_placement.h"
#include "global/widgets/theme.h"
#include "lumexa_reply_rule.h"
#include "lumexa_typing_indicator.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace pelorin::shell {

using namespace pelorin::global;

namespace {

Q_LOGGING_CATEGORY(panelLog, "pelorin.lumexa", QtInfoMsg)

constexpr int cardMaxWidth = 280;
constexpr int inputMaxHeight = 120;

// The icon font has no brain; a union of lobes with a centre fold reads as one at header size.
QPixmap brainPixmap(const QColor &color, int size, qreal ratio)
{
    // The pixmap is sized in device pixels but drawn on in logical ones: size 28 at ratio 1.5
    // gives 42 by 42 pixels, while the painter still sees 28 by 28.
    QPixmap pixmap(qRound(size * ratio), qRound(size * ratio));
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // All coordinates below lie on a 24 by 24 grid, and the pen width scales with them: at size
    // 28, 1.6 becomes about 1.87.
    painter.scale(size / 24.0, size / 24.0);
    QPainterPath outline;
    const QList<QPair<QPointF, qreal>> lobes = {
        {{8.5, 7}, 3.8}, {{5.5, 11.5}, 3.5}, {{6.5, 16}, 3.5}, {{10, 18.5}, 3.2}};
    for (const auto &[centre, radius] : lobes) {
        QPainterPath left;
        left.addEllipse(centre, radius, radius);
        QPainterPath right;
        // Mirrors the lobe about the centre line x = 12, so a centre at 8.5 gets its twin at 15.5.
        right.addEllipse(QPointF(24 - centre.x(), centre.y()), radius, radius);
        // Uniting the circles removes the arcs inside the shape, so only the outer contour is
        // stroked. The lobe at 8.5 with radius 3.8 reaches x = 12.3, past the centre, which joins
        // the two halves.
        outline = outline.united(left).united(right);
    }
    QPen pen(color, 1.6);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(outline);
    painter.drawLine(QPointF(12, 4.5), QPointF(12, 20.5));
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock.
    // Starting at 90 and spanning 180 draws a left half, starting at 270 a right half, and
    // starting at 0 an upper half.
    painter.drawArc(QRectF(6.5, 9, 4, 4), 90 * 16, 180 * 16);
    painter.drawArc(QRectF(13.5, 9, 4, 4), 270 * 16, 180 * 16);
    painter.drawArc(QRectF(7.5, 14, 3.5, 3.5), 0, 180 * 16);
    painter.drawArc(QRectF(13, 14, 3.5, 3.5), 0, 180 * 16);
    return pixmap;
}

// The kit's icon button in the panel's colour and size.
QToolButton *makePanelButton(const QString &iconName,
                             const QColor &color,
                             int iconSize,
                             const QString &name,
                             QWidget *parent)
{
    IconButtonLook look;
    look.iconSize = iconSize;
    look.color = color;
    return global::makeIconButton(iconName, name, parent, look);
}

QLabel *makeTimeLabel(const QDateTime &time, QWidget *parent)
{
    auto *label = makeLabel(LumexaMessage::formatTime(time), parent);
    label->setObjectName(QStringLiteral("lumexaMessageTime"));
    label->setFont(Theme::font(8));
    label->setStyleSheet(QStringLiteral("color: %1;").arg(Theme::colors().onSurfaceVariant.name()));
    return label;
}

// A row holding a card at one side, as chat bubbles stand.
QWidget *alignedRow(QWidget *card, Qt::Alignment side)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    // A stretch before the card pushes it to the right, one after it to the left; any other
    // alignment gets neither.
    if (side == Qt::AlignRight)
        layout->addStretch();
    // Adding the card to the layout also makes it a child of row, so deleting the row deletes the
    // card.
    layout->addWidget(card);
    if (side == Qt::AlignLeft)
        layout->addStretch();
    return row;
}

// A message's rounded card in background, named name; its column of parts, spacing apart.
QVBoxLayout *messageCard(QFrame *card, const QString &name, const QColor &background, int spacing)
{
    card->setObjectName(name);
    card->setMaximumWidth(cardMaxWidth);
    // The selector names this one card because QLabel derives from QFrame: a plain QFrame rule
    // would also paint the labels inside it. The name passed in must therefore be the card's
    // object name.
    card->setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border-radius: 12px; }")
                            .arg(name, background.name()));
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(12, 10, 12, 8);
    layout->setSpacing(spacing);
    return layout;
}

QWidget *userMessage(const LumexaMessage &message)
{
    const auto &colors = Theme::colors();
    auto *card = new QFrame;
    QVBoxLayout *layout =
        messageCard(card, QStringLiteral("lumexaUserMessage"), colors.primaryContainer, 4);
    auto *content = makeLabel(message.content, card, true);
    content->setObjectName(QStringLiteral("lumexaMessageContent"));
    content->setFont(Theme::font(12));
    content->setStyleSheet(QStringLiteral("color: %1;").arg(colors.onPrimaryContainer.name()));
    content->setSelectable(true);
    layout->addWidget(content);
    layout->addWidget(makeTimeLabel(message.timestamp, card), 0, Qt::AlignRight);
    card->setAccessibleName(message.content);
    return alignedRow(card, Qt::AlignRight);
}

QWidget *aiMessage(const LumexaMessage &message)
{
    const auto &colors = Theme::colors();
    auto *card = new QFrame;
    QVBoxLayout *layout =
        messageCard(card, QStringLiteral("lumexaAiMessage"), colors.surfaceContainerHigh, 6);

    auto *top = new QHBoxLayout;
    top->setSpacing(8);
    // An answer without a source is labelled with the assistant's own name.
    auto *badge = makeLabel(message.source.value_or(QStringLiteral("Lumexa")), card);
    badge->setObjectName(QStringLiteral("lumexaSourceBadge"));
    badge->setFont(Theme::font(8, QFont::Medium));
    badge->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border-radius: 8px; "
                                        "padding: 2px 8px; }")
                             .arg(colors.primary.name(), colors.onPrimary.name()));
    top->addWidget(badge);
    top->addStretch();
    if (message.confidence) {
        auto *confidence = makeLabel(LumexaMessage::formatConfidence(*message.confidence), card);
        confidence->setObjectName(QStringLiteral("lumexaConfidence"));
        confidence->setFont(Theme::font(8));
        confidence->setStyleSheet(QStringLiteral("color: %1;").arg(colors.onSurfaceVariant.name()));
        top->addWidget(confidence);
    }
    layout->addLayout(top);

    auto *content = makeLabel(message.content, card, true);
    content->setObjectName(QStringLiteral("lumexaMessageContent"));
    content->setSelectable(true);
    layout->addWidget(content);

    if (message.actions) {
        // The reply rule offers one action at most, so the chips stand in one row.
        auto *actions = new QHBoxLayout;
        actions->setSpacing(8);
        for (const LumexaMessage::Action &action : *message.actions) {
            auto *chip = new Chip(action.label, card);
            chip->setObjectName(QStringLiteral("lumexaActionChip"));
            chip->setIconName(action.iconName);
            chip->setAccessibleName(action.label);
            // A copy, because action refers into the message list, which may have grown or been
            // replaced by the time the chip is clicked.
            const std::function<void()> run = action.action;
            // The chip is also the context object, so the connection ends when a rebuild deletes
            // it. The check guards against an empty std::function, which would throw when called.
            QObject::connect(chip, &Chip::clicked, chip, [run] {
                if (run)
                    run();
            });
            actions->addWidget(chip);
        }
        actions->addStretch();
        layout->addLayout(actions);
    }
    layout->addWidget(makeTimeLabel(message.timestamp, card));
    card->setAccessibleName(message.content);
    return alignedRow(card, Qt::AlignLeft);
}

// A bare centred label without card, time or side; its parent comes when rebuildMessages adds it
// to the list.
QWidget *systemMessage(const LumexaMessage &message)
{
    auto *label = makeLabel(message.content, nullptr, true);
    label->setObjectName(QStringLiteral("lumexaSystemMessage"));
    label->setAlignment(Qt::AlignCenter);
    label->setFont(Theme::font(9));
    label->setStyleSheet(QStringLiteral("color: %1;").arg(Theme::colors().onSurfaceVariant.name()));
    return label;
}

// Unlike the chat cards, this box has no maximum width and no aligning row, so it spans the list;
// it also shows no time.
QWidget *actionMessage(const LumexaMessage &message)
{
    const auto &colors = Theme::colors();
    auto *box = new QFrame;
    box->setObjectName(QStringLiteral("lumexaActionMessage"));
    box->setStyleSheet(
        QStringLiteral("QFrame#lumexaActionMessage { background: %1; border-radius: 12px; }")
            .arg(colors.tertiaryContainer.name()));
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(12, 10, 12, 10);
    auto *icon = new QLabel(box);
    icon->setPixmap(IconFont::pixmap(QStringLiteral("check-circle-outline"),
                                     colors.onTertiaryContainer,
                                     20,
                                     box->devicePixelRatioF()));
    layout->addWidget(icon, 0, Qt::AlignTop);
    auto *content = makeLabel(message.content, box, true);
    content->setStyleSheet(QStringLiteral("color: %1;").arg(colors.onTertiaryContainer.name()));
    layout->addWidget(content, 1);
    box->setAccessibleName(message.content);
    return box;
}

} // namespace

LumexaPanel::LumexaPanel(qreal width,
                         std::function<void()> onClose,
                         ConnectedServices services,
                         QWidget *parent)
    : QWidget(parent)
    , m_onClose(std::move(onClose))
    , m_services(std::move(services))
{
    setObjectName(QStringLiteral("lumexaPanel"));
    setAccessibleName(QStringLiteral("Lumexa"));
    // A plain QWidget subclass does not paint its style sheet's background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QWidget#lumexaPanel { background: %1; }")
                      .arg(Theme::colors().surface.name()));
    setPanelWidth(width);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Reads m_services, which the initialiser list has filled by now.
    column->addWidget(buildHeader());

    m_list = makePageScrollArea(this);
    m_list->setObjectName(QStringLiteral("lumexaMessageList"));
    m_list->setAccessibleName(QStringLiteral("Lumexa conversation"));
    m_listContent = new QWidget;
    m_listContent->setObjectName(QStringLiteral("lumexaMessageListContent"));
    m_listLayout = new QVBoxLayout(m_listContent);
    m_listLayout->setContentsMargins(16, 16, 16, 16);
    m_listLayout->setSpacing(12);
    m_list->setWidget(m_listContent);
    column->addWidget(m_list, 1);
    column->addWidget(buildInputBar());

    // Animates the scroll bar's value property; scrollToBottom sets the start and end for each
    // run.
    m_scrollAnimation = new QPropertyAnimation(m_list->verticalScrollBar(), "value", this);
    m_scrollAnimation->setDuration(300);
    m_scrollAnimation->setEasingCurve(QEasingCurve::OutCubic);

    // Needs m_listLayout, so it has to come after the list is built.
    rebuildMessages();
}

// The list is fixed here; no service is contacted.
ConnectedServices LumexaPanel::defaultConnectedServices()
{
    ConnectedServices services;
    for (const char *name : {"Slack", "Gmail", "Notion", "Jira", "Trello", "Calendar", "Asana"})
        services.append({QString::fromLatin1(name), true});
    return services;
}

void LumexaPanel::setPanelWidth(qreal width)
{
    m_width = width;
    // Whole pixels only, so 420.5 becomes 421. The width is not clamped here; the caller has to
    // keep it within its limits.
    setFixedWidth(qRound(width));
}

// Creates the header once, from the constructor, and leaves the service indicators in
// m_indicators.
QWidget *LumexaPanel::buildHeader()
{
    const auto &colors = Theme::colors();
    auto *header = new QFrame(this);
    header->setObjectName(QStringLiteral("lumexaHeader"));
    header->setStyleSheet(QStringLiteral("QFrame#lumexaHeader { border-bottom: 1px solid %1; }")
                              .arg(colors.outlineVariant.name()));
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(16, 12, 8, 12);
    row->setSpacing(8);

    auto *brain = new QLabel(header);
    brain->setObjectName(QStringLiteral("lumexaBrainIcon"));
    brain->setPixmap(brainPixmap(colors.primary, 28, devicePixelRatioF()));
    // Matches the logical size passed to brainPixmap, so the picture is neither cut off nor
    // padded.
    brain->setFixedSize(28, 28);
    row->addWidget(brain);

    auto *title = makeLabel(QStringLiteral("Lumexa"), header);
    title->setObjectName(QStringLiteral("lumexaTitle"));
    title->setFont(Theme::font(16.5, QFont::DemiBold));
    row->addWidget(title);
    row->addStretch();

    m_indicators = new LumexaServiceIndicators(m_services, header);
    row->addWidget(m_indicators);

    QToolButton *close = makePanelButton(
        QStringLiteral("close"), colors.onSurface, 20, QStringLiteral("Close panel"), header);
    close->setObjectName(QStringLiteral("lumexaCloseButton"));
    // The shell may drop the panel from here; nothing of this object is touched afterwards.
    connect(close, &QToolButton::clicked, this, [this] {
        if (m_onClose)
            m_onClose();
    });
    row->addWidget(close);
    return header;
}

// Creates m_input, m_sendButton and m_addMenu. The items are aligned to the bottom so that the
// buttons stay beside the last line while the field grows upwards.
QWidget *LumexaPanel::buildInputBar()
{
    const auto &colors = Theme::colors();
    auto *bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("lumexaInputBar"));
    bar->setStyleSheet(QStringLiteral("QFrame#lumexaInputBar { border-top: 1px solid %1; }")
                           .arg(colors.outlineVariant.name()));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(8);

    QToolButton *add = makePanelButton(
        QStringLiteral("library-plus"), colors.primary, 24, QStringLiteral("Add"), bar);
    add->setObjectName(QStringLiteral("lumexaAddButton"));
    // The menu opens on the press itself, without a separate click action.
    add->setPopupMode(QToolButton::InstantPopup);
    // Hides the small arrow Qt draws on a button that has a menu.
    add->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0px; }"));
    // Choosing an entry only closes the menu.
    m_addMenu = new QMenu(add);
    m_addMenu->setObjectName(QStringLiteral("lumexaAddMenu"));
    m_addMenu->setAccessibleName(QStringLiteral("Add"));
    QAction *task = m_addMenu->addAction(
        IconFont::icon(QStringLiteral("checkbox-marked-outline"), colors.onSurface, 20),
        QStringLiteral("Create Task"));
    // A key that does not depend on the visible text, so the label can change freely.
    task->setData(QStringLiteral("task"));
    QAction *email =
        m_addMenu->addAction(IconFont::icon(QStringLiteral("email-outline"), colors.onSurface, 20),
                             QStringLiteral("Send Email"));
    email->setData(QStringLiteral("email"));
    add->setMenu(m_addMenu);
    global::keepMenuInsideWindow(m_addMenu);
    row->addWidget(add, 0, Qt::AlignBottom);

    auto *field = new QFrame(bar);
    field->setObjectName(QStringLiteral("lumexaInputField"));
    field->setStyleSheet(
        QStringLiteral(
            "QFrame#lumexaInputField { background: %1; border: none; border-radius: "
            "20px; } QTextEdit, QTextEdit:focus { background: transparent; border: none; "
            "padding: 0px; }")
            .arg(colors.surfaceContainerHighest.name()));
    auto *fieldRow = new QHBoxLayout(field);
    fieldRow->setContentsMargins(14, 4, 6, 4);
    fieldRow->setSpacing(4);
    m_input = new QTextEdit(field);
    m_input->setObjectName(QStringLiteral("lumexaInput"));
    m_input->setAccessibleName(QStringLiteral("Ask or command Lumexa"));
    // Pasted text loses its formatting, which fits the plain text that is sent.
    m_input->setAcceptRichText(false);
    m_input->setPlaceholderText(QStringLiteral("Ask or command Lumexa..."));
    m_input->setFrameShape(QFrame::NoFrame);
    m_input->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab moves on to the next control instead of inserting a tab character, so the keyboard can
    // leave the field.
    m_input->setTabChangesFocus(true);
    // Fires for typing and pasting as well as for the clear() in sendMessage, which is how the
    // field shrinks back after sending.
    connect(m_input->document(), &QTextDocument::contentsChanged, this, [this] {
        updateInputHeight();
    });
    fieldRow->addWidget(m_input, 1, Qt::AlignBottom);
    // The microphone is shown but does nothing yet.
    QToolButton *microphone = makePanelButton(QStringLiteral("microphone"),
                                              colors.onSurfaceVariant,
                                              20,
                                              QStringLiteral("Microphone"),
                                              field);
    microphone->setObjectName(QStringLiteral("lumexaMicrophoneButton"));
    fieldRow->addWidget(microphone, 0, Qt::AlignBottom);
    row->addWidget(field, 1, Qt::AlignBottom);

    m_sendButton =
        makePanelButton(QStringLiteral("send"), colors.onPrimary, 20, QStringLiteral("Send"), bar);
    m_sendButton->setObjectName(QStringLiteral("lumexaSendButton"));
    Theme::makeRoundFilled(m_sendButton);
    // The returned task is dropped on purpose: a QCoro coroutine starts at once and runs on
    // without anyone holding its task.
    connect(
        m_sendButton, &QToolButton::clicked, this, [this] { sendMessage(m_input->toPlainText()); });
    row->addWidget(m_sendButton, 0, Qt::AlignBottom);

    // Gives the empty field its one-line height, as no change signal has fired yet.
    updateInputHeight();
    return bar;
}

// Fits the field to its text between one line and inputMaxHeight. With a line spacing of 16 and a
// document margin of 4, the minimum is 16 + 12 = 28. Five lines need 80 + 8 + 4 = 92 and get it;
// eight need 140, are held at 120 and get the scroll bar.
void LumexaPanel::updateInputHeight()
{
    const int lineHeight = m_input->fontMetrics().lineSpacing();
    const int margins = 2 * int(m_input->document()->documentMargin()) + 4;
    const int contentHeight = int(m_input->document()->size().height()) + 4;
    // std::clamp needs its lower bound not to exceed the upper one, so inputMaxHeight must stay
    // above one line plus margins, also for larger fonts.
    const int height = std::clamp(contentHeight, lineHeight + margins, inputMaxHeight);
    m_input->setFixedHeight(height);
    // One line at rest; a scroll bar only once the text outgrows the tallest field.
    m_input->setVerticalScrollBarPolicy(contentHeight > inputMaxHeight ? Qt::ScrollBarAsNeeded
                                                                       : Qt::ScrollBarAlwaysOff);
}

// Picks the builder by the exact, case-sensitive type text. Each returned widget is without a
// parent until the list's layout takes it.
QWidget *LumexaPanel::buildMessage(const LumexaMessage &message)
{
    if (message.type == QLatin1String("user"))
        return userMessage(message);
    if (message.type == QLatin1String("ai"))
        return aiMessage(message);
    if (message.type == QLatin1String("system"))
        return systemMessage(message);
    if (message.type == QLatin1String("action"))
        return actionMessage(message);
    // An unknown type yields an empty widget rather than null, so the caller can add the result
    // unchecked.
    return new QWidget;
}

// Rebuilds the whole list, so its cost grows with the conversation, and anything held only in the
// widgets, such as a text selection, is lost.
void LumexaPanel::rebuildMessages()
{
    // The closing stretch is an item too; its widget() is null, and deleting null does nothing.
    while (QLayoutItem *item = m_listLayout->takeAt(0)) {
        // Only list entries live here, never the control that started this update.
        delete item->widget();
        // takeAt() hands the item to the caller, so it must be deleted apart from its widget.
        delete item;
    }
    for (const LumexaMessage &message : std::as_const(m_messages))
        m_listLayout->addWidget(buildMessage(message));
    if (m_isTyping)
        m_listLayout->addWidget(new LumexaTypingIndicator(m_listContent));
    // Takes up the spare height, so a short conversation stays at the top instead of spreading
    // out.
    m_listLayout->addStretch();
    // Emitted last, so listeners find the list complete.
    Q_EMIT messagesChanged();
}

// Takes text by value, so the coroutine keeps its own copy; a reference could dangle once it has
// been suspended.
QCoro::Task<> LumexaPanel::sendMessage(QString text)
{
    QPointer<LumexaPanel> self(this);
    try {
        // Text of blanks alone is ignored, but other text is stored untrimmed: "  hi " keeps its
        // spaces.
        if (text.trimmed().isEmpty())
            co_return;
        LumexaMessage sent;
        sent.type = QStringLiteral("user");
        sent.content = text;
        sent.timestamp = QDateTime::currentDateTime();
        m_messages.append(sent);
        // Set before the rebuild, so one pass shows both the user's message and the typing
        // indicator.
        m_isTyping = true;
        rebuildMessages();
        m_input->clear();
        // Not awaited: the scroll waits for its layout by itself while the reply is worked out.
        scrollToBottom();

        LumexaMessage reply = co_await processMessage(text);
        // The panel may have been destroyed during the wait; self is then null, and using any
        // member would touch freed memory.
        if (!self)
            co_return;
        m_messages.append(reply);
        // Cleared before the rebuild, so the reply replaces the indicator in the same pass.
        m_isTyping = false;
        rebuildMessages();
        scrollToBottom();
    } catch (...) {
        // The send button's handler does not await this coroutine, so a failure is logged here
        // instead of being passed on.
        qCWarning(panelLog) << "Lumexa could not answer:" << currentExceptionText();
    }
}

// Has no wait of its own, yet sendMessage treats it as a point where the panel may vanish.
QCoro::Task<LumexaMessage> LumexaPanel::processMessage(QString text)
{
    co_return LumexaReplyRule::reply(text, QDateTime::currentDateTime());
}

QCoro::Task<> LumexaPanel::scrollToBottom()
{
    QPointer<LumexaPanel> self(this);
    // Wait for the frame in which the new entries are laid out, so the maximum is known.
    const bool alive = co_await global::sleepWhileAlive(this, std::chrono::milliseconds(0));
    // Without a living panel, neither the list nor the animation exists any more.
    if (!alive)
        co_return;
    QScrollBar *bar = self->m_list->verticalScrollBar();
    // Sending and replying both scroll, so an earlier run may still be under way; it is stopped,
    // and the new one starts from wherever the bar stands.
    self->m_scrollAnimation->stop();
    self->m_scrollAnimation->setStartValue(bar->value());
    self->m_scrollAnimation->setEndValue(bar->maximum());
    self->m_scrollAnimation->start();
}

} // namespace pelorin::shell
