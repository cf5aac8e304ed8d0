/*
 * Builds the form for a new message and wires its buttons. Close and Discard go straight to
 * closeSheet(), while Send has to pass canSend() and shows a confirmation before it leaves the
 * same way. The typed text lives in the fields alone, so it is gone once the widget is destroyed.
 */
#include "compose_email_screen.h"

#include "global/widgets/app_frame.h"
#include "global/widgets/bottom_sheet.h"
#include "global/widgets/divider_line.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/icon_tool_button.h"
#include "global/widgets/plain_label.h"
#include "global/widgets/theme.h"
#include "mail/widgets/mail_look.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

namespace pelorin::mail {

namespace {
// Gives the close and formatting buttons one shared grey; the rest of the look keeps its defaults.
QToolButton *makeIconButton(const QString &icon, const QString &name, QWidget *parent)
{
    global::IconButtonLook look;
    look.color = MailLook::grey();
    return global::makeIconButton(icon, name, parent, look);
}
} // namespace

ComposeEmailScreen::ComposeEmailScreen(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("composeEmailScreen"));
    setAccessibleName(QStringLiteral("New Message"));
    MailLook::apply(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);

    auto *headerRow = new QHBoxLayout;
    auto *heading = global::makeLabel(QStringLiteral("New Message"), this);
    heading->setFont(MailLook::font(20, QFont::Bold));
    m_close = makeIconButton(QStringLiteral("close"), QStringLiteral("Close"), this);
    m_close->setObjectName(QStringLiteral("composeCloseButton"));
    // The stretch hands the heading the spare width, which holds the close button at the row's
    // end.
    headerRow->addWidget(heading, 1);
    headerRow->addWidget(m_close);
    layout->addLayout(headerRow);

    layout->addWidget(global::makeDivider(Qt::Horizontal, this, MailLook::divider()));

    m_to = new QLineEdit(this);
    m_to->setObjectName(QStringLiteral("composeTo"));
    m_to->setPlaceholderText(QStringLiteral("To"));
    m_to->setAccessibleName(QStringLiteral("To"));
    m_subject = new QLineEdit(this);
    m_subject->setObjectName(QStringLiteral("composeSubject"));
    m_subject->setPlaceholderText(QStringLiteral("Subject"));
    m_subject->setAccessibleName(QStringLiteral("Subject"));
    m_message = new QPlainTextEdit(this);
    m_message->setObjectName(QStringLiteral("composeMessage"));
    m_message->setPlaceholderText(QStringLiteral("Compose your message..."));
    m_message->setAccessibleName(QStringLiteral("Message"));
    // Otherwise Tab would insert a tab character and keyboard users could not leave the field with
    // it.
    m_message->setTabChangesFocus(true);
    m_message->setMinimumHeight(180);
    layout->addWidget(m_to);
    layout->addWidget(m_subject);
    // The only stretch in this column: the message takes the spare height, while its minimum of
    // 180 keeps it from collapsing in a low sheet.
    layout->addWidget(m_message, 1);

    // The formatting buttons are part of the demonstration and do nothing.
    auto *toolbar = new QHBoxLayout;
    toolbar->setSpacing(4);
    toolbar->addWidget(makeIconButton(QStringLiteral("format-bold"), QStringLiteral("Bold"), this));
    toolbar->addWidget(
        makeIconButton(QStringLiteral("format-italic"), QStringLiteral("Italic"), this));
    toolbar->addWidget(
        makeIconButton(QStringLiteral("link-variant"), QStringLiteral("Insert link"), this));
    toolbar->addWidget(
        makeIconButton(QStringLiteral("paperclip"), QStringLiteral("Attach file"), this));
    // Takes up the spare width, so the formatting buttons stay together at the start and Discard
    // sits at the end.
    toolbar->addStretch(1);
    m_discard = new QPushButton(QStringLiteral("Discard"), this);
    m_discard->setObjectName(QStringLiteral("composeDiscard"));
    m_discard->setAccessibleName(QStringLiteral("Discard"));
    global::Theme::setButtonVariant(m_discard, global::Theme::ButtonVariant::Text);
    m_discard->setStyleSheet(
        QStringLiteral("QPushButton { color: %1; }").arg(MailLook::danger().name()));
    toolbar->addWidget(m_discard);
    layout->addLayout(toolbar);

    m_send = new QPushButton(QStringLiteral("Send"), this);
    m_send->setObjectName(QStringLiteral("composeSend"));
    m_send->setAccessibleName(QStringLiteral("Send"));
    m_send->setIcon(global::IconFont::icon(QStringLiteral("send"), Qt::white, 18));
    m_send->setMinimumWidth(140);
    global::Theme::setButtonVariant(m_send, global::Theme::ButtonVariant::Filled);
    // The alignment keeps the button at its own width, at least 140, instead of spanning the
    // sheet.
    layout->addWidget(m_send, 0, Qt::AlignHCenter);

    connect(m_close, &QToolButton::clicked, this, &ComposeEmailScreen::closeSheet);
    connect(m_discard, &QPushButton::clicked, this, &ComposeEmailScreen::closeSheet);
    connect(m_send, &QPushButton::clicked, this, &ComposeEmailScreen::sendEmail);
}

bool ComposeEmailScreen::canSend(const QString &to, const QString &subject)
{
    // The form of the address is not checked: "x" with "Hi" passes, "x" with an empty subject does
    // not.
    return !to.isEmpty() && !subject.isEmpty();
}

void ComposeEmailScreen::sendEmail()
{
    // A refused send leaves the sheet open and the fields as typed.
    if (!canSend(m_to->text(), m_subject->text()))
        return;
    // Comes before closeSheet(), as the message is shown by way of this widget, which closing may
    // take out of its window.
    global::AppFrame::showMessage(this, QStringLiteral("Email sent!"));
    closeSheet();
}

void ComposeEmailScreen::closeSheet()
{
    // The widget is still used after this signal, so a connected slot must not delete it directly;
    // deleteLater() is fine. Outside a bottom sheet the signal is the only effect, and closing is
    // left to whoever listens.
    Q_EMIT closeRequested();
    if (global::BottomSheet *sheet = global::BottomSheet::of(this))
        sheet->dismiss();
}

} // namespace pelorin::mail
