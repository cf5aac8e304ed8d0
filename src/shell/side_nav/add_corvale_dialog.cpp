#include "add_corvale_dialog.h"

#include "core/screens/create_corvale_form.h"
#include "core/services/corvale_service.h"
#include "corvale_switch.h"
#include "global/utils/app_exception.h"
#include "global/widgets/theme.h"
#include "platform/state/provider_container.h"

#include <QHBoxLayout>
#include <QLoggingCategory>
#include <QPointer>
#include <QPushButton>

namespace pelorin::shell {

using namespace pelorin::global;

namespace {

Q_LOGGING_CATEGORY(lcAddCorvale, "pelorin.shell")

// The form's box is 900 px wide inside 20 px of room, less where the window is narrower.
PanelDialog::Sizing addSizing()
{
    PanelDialog::Sizing sizing;
    sizing.maxWidth = 940;
    sizing.heightShare = 0.92;
    return sizing;
}

} // namespace

AddCorvaleDialog::AddCorvaleDialog(platform::ProviderContainer &container, QWidget *origin)
    : PanelDialog(origin->window(), origin, QString(), addSizing())
    , m_container(container)
{
    setWindowTitle(QStringLiteral("Create Corvale"));
    setAccessibleName(QStringLiteral("Add New Corvale"));
    panel()->setAccessibleName(QStringLiteral("Add New Corvale"));

    // The reply may come after the dialog was closed; the new Corvale is still made current.
    QPointer<AddCorvaleDialog> self(this);
    platform::ProviderContainer *store = &m_container;
    m_form = new core::CreateCorvaleForm(m_container, [self, store](QString id) {
        if (self)
            self->dismiss();
        switchToCreated(store, id);
    });
    setContent(m_form, true, QMargins(20, 20, 20, 20));

    auto *close = new QPushButton(QStringLiteral("Close"), panel());
    close->setAccessibleName(QStringLiteral("Close"));
    close->setAutoDefault(false);
    Theme::setButtonVariant(close, Theme::ButtonVariant::Text);
    bottomBar()->addWidget(close);
    connect(close, &QPushButton::clicked, this, &PanelDialog::dismiss);
}

QCoro::Task<> AddCorvaleDialog::switchToCreated(platform::ProviderContainer *container, QString id)
{
    try {
        // The list must hold the new Corvale first: the shell gate makes the first Corvale of the
        // list current when the current one is not among them.
        co_await container->refresh(core::userCorvalesProvider);
    } catch (...) {
        qCWarning(lcAddCorvale) << "Corvales not reloaded:" << currentExceptionText();
    }
    try {
        // A switch, not only a new current id: the lists on screen belong to the old Corvale.
        CorvaleSwitch::switchTo(*container, id);
    } catch (...) {
        qCWarning(lcAddCorvale) << "New Corvale not stored:" << currentExceptionText();
    }
}

} // namespace pelorin::shell
