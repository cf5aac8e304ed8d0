/*
 * Fills the Support tab with rows of contact details and, below them, a line of buttons that open
 * a chat, a mail or a call in the system's own applications. The texts and link targets are
 * assembled from the constants in SupportContacts, so a changed number or address reaches both the
 * rows and the buttons. Each button passes its link to launchUrl, which opens it only if its
 * scheme is on a short list.
 */
#include "support_tab.h"

#include "global/widgets/icon_font.h"
#include "global/widgets/plain_label.h"
#include "global/widgets/theme.h"
#include "shell/settings_screen/settings_look.h"
#include "shell/settings_screen/support_contacts.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace pelorin::shell {

using namespace pelorin::global;

SupportTab::SupportTab(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("supportTab"));
    setAccessibleName(QStringLiteral("Support"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 12, 20, 12);
    layout->setSpacing(12);

    struct Entry
    {
        QString title;
        QString icon;
        QString text;
    };
    // The rows appear in the order of this list. A line break inside a text, as between phone and
    // email, starts a new line within the same row.
    const QList<Entry> entries{
        {QStringLiteral("Our Location"),
         QStringLiteral("map-marker"),
         SupportContacts::postalAddress},
        {QStringLiteral("Business Hours"), QStringLiteral("clock"), SupportContacts::businessHours},
        {QStringLiteral("Support"),
         QStringLiteral("headset"),
         QStringLiteral("Phone: ") + SupportContacts::phoneNumber + QStringLiteral("\nEmail: ")
             + SupportContacts::supportEmail},
        {QStringLiteral("Partnerships"),
         QStringLiteral("account-multiple"),
         QStringLiteral("Email: ") + SupportContacts::partnershipsEmail},
    };
    for (const Entry &entry : entries) {
        auto *row = new QHBoxLayout;
        row->setSpacing(12);
        row->addWidget(SettingsLook::iconLabel(entry.icon, SettingsLook::brandBlue, 24, this),
                       0,
                       Qt::AlignTop);
        auto *column = new QVBoxLayout;
        column->setSpacing(2);
        auto *title = makeLabel(entry.title, this);
        title->setFont(Theme::brandFont(16, QFont::Bold));
        auto *text = makeLabel(entry.text, this, true);
        text->setFont(Theme::brandFont(14));
        // Lets the user select and copy an address or number.
        text->setSelectable(true);
        column->addWidget(title);
        column->addWidget(text);
        row->addLayout(column, 1);
        layout->addLayout(row);
    }
    layout->addSpacing(8);

    // Darker shades of the brands' colours, so that white text stands out at 4.5:1 or more.
    struct Button
    {
        QString label;
        QColor color;
        QString icon;
        QUrl url;
    };
    // Brings the displayed number into the form that both the chat and the call link are built
    // from.
    const QString dialled = dialledNumber(SupportContacts::phoneNumber);
    // The chat link wants the number without its plus sign, so mid(1) drops the first character:
    // "+123456" becomes "123456". The greeting is appended as it stands because it is already
    // percent-encoded.
    const QList<Button> buttons{
        {QStringLiteral("WhatsApp"),
         QColor(0x1B, 0x7A, 0x43),
         QStringLiteral("whatsapp"),
         QUrl(QStringLiteral("https://wa.me/") + dialled.mid(1) + QStringLiteral("?text=")
              + SupportContacts::chatGreeting)},
        {QStringLiteral("Email"),
         QColor(0x15, 0x65, 0xC0),
         QStringLiteral("email-outline"),
         QUrl(QStringLiteral("mailto:") + SupportContacts::supportEmail)},
        {QStringLiteral("Call"),
         QColor(0xB3, 0x4E, 0x00),
         QStringLiteral("phone"),
         QUrl(QStringLiteral("tel:") + dialled)},
    };
    auto *buttonRow = new QHBoxLayout;
    buttonRow->setSpacing(10);
    for (const Button &spec : buttons) {
        auto *button = new QPushButton(spec.label, this);
        // The object name follows from the label, so "Call" gives "callButton"; changing a label
        // also changes the name the button is found by.
        button->setObjectName(spec.label.toLower() + QStringLiteral("Button"));
        button->setAccessibleName(spec.label);
        button->setIcon(IconFont::icon(spec.icon, Qt::white, 20));
        button->setMinimumHeight(44);
        button->setCursor(Qt::PointingHandCursor);
        button->setFont(Theme::brandFont(14, QFont::DemiBold));
        // color.name() yields the "#rrggbb" form that style sheets accept, for instance "#1b7a43"
        // for the first button.
        button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white;"
                                             " border: none; border-radius: 10px; }")
                                  .arg(spec.color.name()));
        // The handler needs its own copy, because the list that spec refers to is gone once the
        // constructor returns.
        const QUrl url = spec.url;
        connect(button, &QPushButton::clicked, this, [url] { launchUrl(url); });
        buttonRow->addWidget(button, 1);
    }
    layout->addLayout(buttonRow);
    layout->addStretch(1);
}

// Returns false without opening anything when the URL is invalid or its scheme is not listed, as
// with "file" or an empty URL. Otherwise the result is what the desktop service reports. A button
// with a new kind of link needs its scheme added to the list.
bool SupportTab::launchUrl(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    const QStringList allowed{QStringLiteral("http"),
                              QStringLiteral("https"),
                              QStringLiteral("mailto"),
                              QStringLiteral("tel")};
    if (!url.isValid() || !allowed.contains(scheme))
        return false;
    return QDesktopServices::openUrl(url);
}

// Keeps the digits and puts one plus sign in front: "+1 (23) 45-6" becomes "+123456". A plus sign
// in the input is dropped like other punctuation, so it is not doubled. The number must already be
// in international form, since a bracketed trunk zero would be kept as a digit. Input without
// digits gives just "+".
QString SupportTab::dialledNumber(const QString &number)
{
    QString digits;
    for (const QChar c : number) {
        if (c.isDigit())
            digits.append(c);
    }
    return QStringLiteral("+") + digits;
}

} // namespace pelorin::shell
