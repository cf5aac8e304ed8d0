#pragma once

#include "global/widgets/panel_dialog.h"

#include <QCoro/QCoroTask>

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::core {
class CreateCorvaleForm;
}

namespace pelorin::shell {

/// The switcher's dialog that creates a Corvale with the full create form, drawn in the window's
/// dialog frame under the form's own title. Once it is created the dialog closes, the user's
/// Corvales load again and the new one becomes current with its own lists loaded.
class AddCorvaleDialog : public global::PanelDialog
{
    Q_OBJECT

public:
    /// A dialog over origin's window that closes with origin.
    AddCorvaleDialog(platform::ProviderContainer &container, QWidget *origin);

    /// Reloads the user's Corvales, then switches to the created Corvale id. Never throws.
    static QCoro::Task<> switchToCreated(platform::ProviderContainer *container, QString id);

    core::CreateCorvaleForm *form() const { return m_form; }

private:
    platform::ProviderContainer &m_container;
    core::CreateCorvaleForm *m_form = nullptr;
};

} // namespace pelorin::shell
