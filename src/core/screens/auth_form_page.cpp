/*
 * Builds a signed-out page with a heading and a card on a narrow column, in two steps. The
 * constructor makes the frame, and finishForm() fills the card with the subclass's fields and the
 * action button, adds the link back to the login page and connects the input. A click and the
 * Return key both lead to submit(), and setBusy() holds both back while a request runs.
 */
#include "auth_form_page.h"

#include "core/screens/auth_look.h"
#include "core/screens/auth_scaffold.h"
#include "global/utils/route_paths.h"
#include "platform/router/router.h"
#include "platform/router/router_view.h"

#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pelorin::core {

AuthFormPage::AuthFormPage(Texts texts, QWidget *parent)
    : QWidget(parent)
    , m_texts(std::move(texts))
{
    // Before the children exist, so that each is styled once, as it is made.
    setStyleSheet(AuthLook::styleSheet());
    setAccessibleName(m_texts.accessibleName);
    m_scaffold = new AuthScaffold(AuthLook::narrowColumn, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scaffold);

    QWidget *heading = AuthLook::makeDarkHeading(m_texts.title, m_texts.subtitle, m_scaffold);
    m_card = AuthLook::makeDarkCard(m_scaffold);
    m_scaffold->column()->addWidget(heading);
    m_scaffold->column()->addWidget(m_card);
}

void AuthFormPage::finishForm(const QList<QWidget *> &fields,
                              QLineEdit *submitField,
                              int spacing,
                              int gap)
{
    // Made here and not in the constructor, so setBusy() may be called only after finishForm().
    m_action = new QPushButton(m_texts.action, m_card);
    m_action->setObjectName(m_texts.actionObjectName);
    m_action->setAccessibleName(m_texts.action);
    AuthLook::makePrimary(m_action, true);

    // Installs the card's layout, which reparents the fields to the card as they are added. A
    // widget holds one layout, so finishForm() is meant to run once.
    auto *cardLayout = new QVBoxLayout(m_card);
    cardLayout->setSpacing(spacing);
    for (QWidget *field : fields)
        cardLayout->addWidget(field);
    if (gap > 0)
        cardLayout->addSpacing(gap);
    cardLayout->addWidget(m_action);

    QPushButton *back = AuthLook::makeTextButton(
        QStringLiteral("Back to Login"), AuthLook::TextButtonLook::LinkOnDark, m_scaffold);
    back->setObjectName(QStringLiteral("backToLoginButton"));
    m_scaffold->column()->addWidget(back, 0, Qt::AlignHCenter);

    connect(m_action, &QPushButton::clicked, this, [this] { submit(); });
    // A disabled button emits no clicks, but the text field still reports Return, so this path has
    // to check m_busy itself.
    connect(submitField, &QLineEdit::returnPressed, this, [this] {
        if (!m_busy)
            submit();
    });
    connect(back, &QPushButton::clicked, this, [this] {
        // Looked up at the click, when the page sits in its view; without a router the click does
        // nothing.
        if (platform::Router *router = platform::RouterView::routerOf(this))
            router->push(global::RoutePaths::login);
    });
    connect(m_scaffold, &AuthScaffold::wideChanged, this, &AuthFormPage::setWide);
    // Applies the starting form, since the signal covers only later changes. It must follow the
    // creation of the card's layout, which setWide() dereferences.
    setWide(m_scaffold->isWide());
}

void AuthFormPage::setWide(bool wide)
{
    const int margin = wide ? 28 : 20;
    m_card->layout()->setContentsMargins(margin, margin, margin, margin);
}

void AuthFormPage::setBusy(bool busy)
{
    m_busy = busy;
    // Disabling the button blocks the mouse path, while m_busy blocks the Return path, so the two
    // are set together.
    m_action->setEnabled(!busy);
    m_action->setText(busy ? m_texts.busyAction : m_texts.action);
}

} // namespace pelorin::core
