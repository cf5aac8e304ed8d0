#pragma once

#include <QCoro/QCoroTask>
#include <QDialog>

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::core {
class CreateCorvaleForm;
}

namespace pelorin::shell {

/// The switcher's dialog that creates a Corvale with the full create form. Once it is created
/// the dialog closes, the user's Corvales load again and the new one becomes current with its
/// own lists loaded.
class AddCorvaleDialog : public QDialog
{
    Q_OBJECT

public:
    AddCorvaleDialog(platform::ProviderContainer &container, QWidget *parent = nullptr);

    /// Reloads the user's Corvales, then switches to the created Corvale id. Never throws.
    static QCoro::Task<> switchToCreated(platform::ProviderContainer *container, QString id);

    core::CreateCorvaleForm *form() const { return m_form; }

protected:
    /// The name field takes the focus when the dialog shows.
    void showEvent(QShowEvent *event) override;

private:
    platform::ProviderContainer &m_container;
    core::CreateCorvaleForm *m_form = nullptr;
};

} // namespace pelorin::shell
