/*
 * Builds the form for a new Corvale and sends it to the service when the create button is clicked.
 * The click runs createCorvale(), which has validate() check the name and the invite rows, copies
 * the inputs and waits for the service. The id in the answer then goes to the onCreated callback
 * or, without one, becomes the current Corvale before the router moves to the chat path. The
 * privacy choice lives in m_isPublic, which setPublic() keeps in step with the two chips and the
 * text under them.
 */
#include "create_corvale_form.h"

#include "core/screens/corvale_identity_card.h"
#include "core/screens/invite_rows_editor.h"
#include "core/screens/workspace_card.h"
#include "core/services/corvale_service.h"
#include "global/services/platform_providers.h"
#include "global/services/secure_storage.h"
#include "global/utils/app_exception.h"
#include "global/utils/route_paths.h"
#include "global/widgets/app_frame.h"
#include "global/widgets/chip.h"
#include "global/widgets/plain_label.h"
#include "global/widgets/push_button.h"
#include "global/widgets/theme.h"
#include "platform/json/json_text.h"
#include "platform/router/router.h"
#include "platform/router/router_view.h"
#include "platform/state/provider_container.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <tuple>

namespace pelorin::core {

// The width is taken from the top-level window, not from the widget, so a 400 px column in a 1000
// px window still gives 28. A null widget gives 24.
int isDesktopFontSize(const QWidget *widget)
{
    const QWidget *window = widget ? widget->window() : nullptr;
    return window && window->width() >= 768 ? 28 : 24;
}

CreateCorvaleForm::CreateCorvaleForm(platform::ProviderContainer &container,
                                     std::function<void(QString)> onCreated,
                                     QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_onCreated(std::move(onCreated))
{
    setObjectName(QStringLiteral("createCorvaleForm"));
    setAccessibleName(QStringLiteral("Create Corvale"));
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(16);

    m_title = global::makeLabel(QStringLiteral("Create Corvale"), this);
    m_title->setObjectName(QStringLiteral("createCorvaleTitle"));
    layout->addWidget(m_title);

    m_identity = new CorvaleIdentityCard(this);
    layout->addWidget(m_identity);

    auto *inviteCard = new WorkspaceCard(this);
    auto *inviteHeading = global::makeLabel(QStringLiteral("Invite Team Members"), inviteCard);
    inviteHeading->setStyleSheet(QStringLiteral("font-weight: 600;"));
    inviteCard->column()->addWidget(inviteHeading);
    // With true, each row after the first must be filled in: a blank first row passes, a blank
    // added row blocks the creation.
    m_invites = new InviteRowsEditor(true, inviteCard);
    inviteCard->column()->addWidget(m_invites);
    layout->addWidget(inviteCard);

    auto *privacyCard = new WorkspaceCard(this);
    auto *privacyHeading = global::makeLabel(QStringLiteral("Corvale Privacy"), privacyCard);
    privacyHeading->setStyleSheet(QStringLiteral("font-weight: 600;"));
    privacyCard->column()->addWidget(privacyHeading);
    std::tie(m_public, m_private) = addPrivacyChips(privacyCard);
    m_privacyText = global::makeLabel(QString(), privacyCard, true);
    m_privacyText->setObjectName(QStringLiteral("privacyText"));
    privacyCard->column()->addWidget(m_privacyText);
    layout->addWidget(privacyCard);

    m_create = global::makePushButton(
        QStringLiteral("Create Corvale"), global::Theme::ButtonVariant::Filled, this);
    m_create->setObjectName(QStringLiteral("createCorvaleButton"));
    layout->addWidget(m_create);
    layout->addStretch(1);

    connect(m_public, &QAbstractButton::clicked, this, [this] { setPublic(true); });
    connect(m_private, &QAbstractButton::clicked, this, [this] { setPublic(false); });
    connect(m_create, &QPushButton::clicked, this, [this] { createCorvale(); });
    setPublic(true);
}

QString CreateCorvaleForm::nameError() const
{
    return m_identity->nameError();
}

void CreateCorvaleForm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    QFont font = m_title->font();
    font.setPixelSize(isDesktopFontSize(this));
    font.setBold(true);
    m_title->setFont(font);
}

void CreateCorvaleForm::setPublic(bool isPublic)
{
    m_isPublic = isPublic;
    // Both chips are set each time, so a second click on the chosen one cannot leave it unchecked.
    // setChecked() does not emit clicked, so the handlers are not called again.
    m_public->setChecked(isPublic);
    m_private->setChecked(!isPublic);
    m_privacyText->setText(
        isPublic ? QStringLiteral("Anyone with the link can join. You can copy the Corvale "
                                  "invitation link in the Corvale settings on the dashboard")
                 : QStringLiteral("Only invited members can access. Yoou can invite more members "
                                  "in the Corvale settings on the dashboard"));
}

void CreateCorvaleForm::setPickedLogo(const QByteArray &bytes)
{
    m_identity->setPickedLogo(bytes);
}

std::optional<QString> CreateCorvaleForm::logo() const
{
    return m_identity->pickedLogo();
}

bool CreateCorvaleForm::validate()
{
    // Both checks run before they are combined; joined directly with &&, a bad name would leave
    // the invite rows unchecked and their errors unseen.
    const bool nameValid = m_identity->validateName();
    const bool invitesValid = m_invites->validate();
    return nameValid && invitesValid;
}

QCoro::Task<> CreateCorvaleForm::createCorvale()
{
    // The form can be destroyed while a request is pending. self then turns null, and the
    // container is reached through a local pointer because m_container goes with the form; the
    // container itself must outlive the request.
    QPointer<CreateCorvaleForm> self(this);
    platform::ProviderContainer *container = &m_container;
    try {
        if (!validate())
            co_return;
        // The inputs are copied before the first co_await, so neither later edits nor the loss of
        // the form affect the request.
        const QString name = m_identity->name();
        const bool isPublic = m_isPublic;
        const QStringList invitedEmails = m_invites->texts();
        const std::optional<QString> logo = m_identity->pickedLogo();
        std::function<void(QString)> onCreated = m_onCreated;
        const std::shared_ptr<CorvaleService> service = co_await readyCorvaleService(container);
        const QJsonObject created =
            co_await service->createCorvale(name, isPublic, invitedEmails, logo);
        if (self)
            global::AppFrame::showMessage(
                self, QStringLiteral("Corvale created!"), global::MessageKind::Success);
        const QString id = platform::textOfValue(created.value(QStringLiteral("id")));
        // The callback is called even when the form has gone, and it replaces all the steps below.
        if (onCreated) {
            onCreated(id);
            co_return;
        }
        // These two steps need only the container, so they too run without the form; the
        // navigation after them requires it.
        makeCorvaleCurrent(*container, id);
        container->invalidate(userCorvalesProvider);
        if (!self)
            co_return;
        // The router found from the form comes first, then the one from routerProvider; with
        // neither, no navigation takes place.
        if (platform::Router *router = platform::RouterView::routerOf(self))
            router->go(global::RoutePaths::chat);
        else if (platform::Router *root = container->read(global::routerProvider))
            root->go(global::RoutePaths::chat);
    } catch (...) {
        if (self)
            global::AppFrame::showMessage(
                self, QStringLiteral("Error creating corvale"), global::MessageKind::Error);
    }
}

} // namespace pelorin::core
