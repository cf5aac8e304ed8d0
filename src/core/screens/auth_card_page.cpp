/*
 * Assembles a signed-out page in stages that a subclass drives. The constructor makes the
 * scaffold, the header and the titled card; the subclass adds its fields; addPrimary() appends the
 * button and the social buttons; finish() places everything in the column and applies the current
 * width form. The order matters, as later stages use widgets made by earlier ones.
 */
#include "auth_card_page.h"

#include "core/screens/auth_input_field.h"
#include "core/screens/auth_look.h"
#include "core/screens/auth_scaffold.h"
#include "core/screens/brand_header.h"
#include "core/screens/loading_button.h"
#include "core/screens/social_auth_buttons.h"
#include "global/widgets/plain_label.h"

#include <QFrame>
#include <QVBoxLayout>

namespace pelorin::core {

AuthCardPage::AuthCardPage(const Texts &texts, int columnWidth, QWidget *parent)
    : QWidget(parent)
    , m_texts(texts)
{
    // Before the children exist, so that each is styled once, as it is made.
    setStyleSheet(AuthLook::styleSheet());
    setAccessibleName(texts.accessibleName);
    m_scaffold = new AuthScaffold(columnWidth, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scaffold);

    // Only created here; finish() puts the header and the card into the column's layout.
    m_header = new BrandHeader(m_scaffold->columnWidget());

    m_card = AuthLook::makeLightCard(m_scaffold->columnWidget());
    auto *title = global::makeLabel(texts.title, m_card);
    title->setProperty("authRole", QStringLiteral("title"));
    title->setFont(AuthLook::font(texts.titlePixels, QFont::DemiBold));
    title->setAlignment(Qt::AlignCenter);
    m_cardLayout = new QVBoxLayout(m_card);
    // The fields reserve a line for their errors below them.
    m_cardLayout->setSpacing(10);
    m_cardLayout->addWidget(title);
}

bool AuthCardPage::isWide() const
{
    return m_scaffold->isWide();
}

QWidget *AuthCardPage::column() const
{
    return m_scaffold->columnWidget();
}

AuthInputField *AuthCardPage::makeField(const QString &objectName,
                                        const QString &icon,
                                        const QString &label,
                                        bool isPassword)
{
    // The field is a child of the card but in no layout yet; the subclass adds it to cardLayout()
    // where it belongs.
    auto *field = new AuthInputField(icon, label, isPassword, AuthInputField::Look::Light, m_card);
    field->setObjectName(objectName);
    return field;
}

void AuthCardPage::addPrimary(LoadingButton *button)
{
    AuthLook::makePrimary(button, false);
    // m_social is null until this point, and setWide() uses it unchecked, so addPrimary() must run
    // before finish().
    m_social = new SocialAuthButtons(m_texts.socialAction, m_card);
    m_cardLayout->addSpacing(4);
    m_cardLayout->addWidget(button);
    m_cardLayout->addWidget(AuthLook::makeOrDivider(m_card));
    m_cardLayout->addWidget(m_social);
}

void AuthCardPage::finish(QWidget *below)
{
    m_scaffold->column()->addWidget(m_header);
    m_scaffold->column()->addWidget(m_card);
    m_scaffold->column()->addWidget(below);
    // The signal reports later changes only, so the form at hand is applied once by the direct
    // call below. setWide() is virtual, but a finish() called from a subclass constructor reaches
    // no override of a class derived further.
    connect(m_scaffold, &AuthScaffold::wideChanged, this, [this](bool wide) { setWide(wide); });
    setWide(m_scaffold->isWide());
}

void AuthCardPage::setWide(bool wide)
{
    m_header->setWide(wide);
    m_social->setWide(wide);
    // The margin inside the card is all that changes here: 32 pixels on each side when wide, 24
    // when narrow.
    const int margin = wide ? 32 : 24;
    m_cardLayout->setContentsMargins(margin, margin, margin, margin);
}

} // namespace pelorin::core
