#include "add_corvale_dialog.h"

#include "core/screens/create_corvale_form.h"
#include "core/services/corvale_service.h"
#include "corvale_switch.h"
#include "global/utils/app_exception.h"
#include "global/widgets/focus_rules.h"
#include "global/widgets/theme.h"
#include "platform/state/provider_container.h"

#include <QHBoxLayout>
#include <QLoggingCategory>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace pelorin::shell {

using namespace pelorin::global;

namespace {

Q_LOGGING_CATEGORY(lcAddCorvale, "pelorin.shell")

} // namespace

AddCorvaleDialog::AddCorvaleDialog(platform::ProviderContainer &container, QWidget *parent)
    : QDialog(parent)
    , m_container(container)
{
    setWindowTitle(QStringLiteral("Create Corvale"));
    setAccessibleName(QStringLiteral("Add New Corvale"));
    setModal(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);

    auto *scroll = new QScrollArea(this);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The reply may come after the dialog was closed; the new Corvale is still made current.
    QPointer<AddCorvaleDialog> self(this);
    platform::ProviderContainer *store = &m_container;
    m_form = new core::CreateCorvaleForm(
        m_container,
        [self, store](QString id) {
            if (self)
                self->accept();
            switchToCreated(store, id);
        },
        scroll);
    scroll->setWidget(m_form);
    scroll->setMinimumSize(420, 240);
    scroll->setMaximumWidth(900);
    layout->addWidget(scroll, 1);

    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    auto *close = new QPushButton(QStringLiteral("Close"), this);
    close->setAccessibleName(QStringLiteral("Close"));
    Theme::setButtonVariant(close, Theme::ButtonVariant::Text);
    actions->addWidget(close);
    layout->addLayout(actions);

    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

void AddCorvaleDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Before the window is activated, which would otherwise focus the logo picker first.
    FocusRules::focusFirstField(m_form);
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
