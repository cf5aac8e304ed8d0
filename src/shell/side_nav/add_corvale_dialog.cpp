#include "add_corvale_dialog.h"

#include "core/services/corvale_service.h"
#include "corvale_switch.h"
#include "global/services/secure_storage.h"
#include "global/utils/app_exception.h"
#include "global/widgets/app_frame.h"
#include "global/widgets/plain_label.h"
#include "global/widgets/theme.h"
#include "platform/json/json_text.h"
#include "platform/state/provider_container.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace pelorin::shell {

using namespace pelorin::global;

AddCorvaleDialog::AddCorvaleDialog(platform::ProviderContainer &container, QWidget *parent)
    : QDialog(parent)
    , m_container(container)
{
    setWindowTitle(QStringLiteral("Create Corvale"));
    setAccessibleName(QStringLiteral("Add New Corvale"));
    setModal(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);

    // The full create form (logo, invitations, privacy) takes this place once it exists; this
    // one sends the name alone.
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *form = new QWidget(scroll);
    auto *formLayout = new QVBoxLayout(form);
    auto *title = makeLabel(QStringLiteral("Create Corvale"), form);
    title->setFont(Theme::font(20, QFont::Bold));
    m_name = new QLineEdit(form);
    m_name->setPlaceholderText(QStringLiteral("e.g. Marketing Team"));
    m_name->setAccessibleName(QStringLiteral("Corvale Name"));
    m_nameError = makeLabel(QString(), form);
    m_nameError->setStyleSheet(QStringLiteral("color: #B3261E;"));
    m_create = new QPushButton(QStringLiteral("Create Corvale"), form);
    m_create->setAccessibleName(QStringLiteral("Create Corvale"));
    Theme::setButtonVariant(m_create, Theme::ButtonVariant::Filled);
    formLayout->addWidget(title);
    formLayout->addSpacing(12);
    formLayout->addWidget(makeLabel(QStringLiteral("Corvale Name"), form));
    formLayout->addWidget(m_name);
    formLayout->addWidget(m_nameError);
    formLayout->addWidget(m_create);
    formLayout->addStretch(1);
    scroll->setWidget(form);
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
    connect(m_create, &QPushButton::clicked, this, [this] { createCorvale(); });
}

void AddCorvaleDialog::corvaleCreated(const QString &id)
{
    accept();
    QCoro::Task<QJsonArray> reload = m_container.refresh(core::userCorvalesProvider);
    Q_UNUSED(reload);
    CorvaleSwitch::makeCurrent(m_container, id);
}

QCoro::Task<> AddCorvaleDialog::createCorvale()
{
    QPointer<AddCorvaleDialog> self(this);
    platform::ProviderContainer *container = &m_container;
    try {
        const QString name = m_name->text();
        if (name.isEmpty()) {
            m_nameError->setText(QStringLiteral("Required"));
            co_return;
        }
        m_nameError->setText(QString());
        co_await container->future(encryptionKeyProvider);
        const std::shared_ptr<core::CorvaleService> service =
            container->read(core::corvaleServiceProvider);
        const QStringList invited{QString()};
        const QJsonObject created =
            co_await service->createCorvale(name, true, invited, std::nullopt);
        if (!self)
            co_return;
        AppFrame::showMessage(self->parentWidget(), QStringLiteral("Corvale created!"));
        self->corvaleCreated(platform::textOfValue(created.value(QStringLiteral("id"))));
    } catch (...) {
        if (self)
            AppFrame::showMessage(self, QStringLiteral("Error creating corvale"));
    }
}

} // namespace pelorin::shell
