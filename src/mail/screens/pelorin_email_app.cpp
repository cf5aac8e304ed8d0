/*
 * Sets up the mail's application frame, giving it a title, locale and look, then creates the inbox
 * screen and installs it as the frame's content.
 */
#include "pelorin_email_app.h"

#include "mail/widgets/mail_look.h"
#include "unified_mail_screen.h"

#include <QLocale>

namespace pelorin::mail {

PelorinEmailApp::PelorinEmailApp(QWidget *parent)
    : global::AppFrame(parent)
{
    setObjectName(QStringLiteral("pelorinEmailApp"));
    setAccessibleName(QStringLiteral("Pelorin Unified Mail"));
    setTitle(QStringLiteral("Pelorin Unified Mail"));
    setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    MailLook::apply(this);
    m_home = new UnifiedMailScreen;
    setContent(m_home);
}

} // namespace pelorin::mail
