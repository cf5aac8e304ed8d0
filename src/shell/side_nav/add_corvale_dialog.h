#pragma once

#include <QCoro/QCoroTask>
#include <QDialog>

class QLineEdit;
class QPushButton;

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::global {
class PlainLabel;
}

namespace pelorin::shell {


/// The switcher's dialog that creates a Corvale. Once it is created the dialog closes, the
/// user's Corvales load again and the new one becomes current; the board choice, the chat
/// channels and the meeting lists stay as they are.
class AddCorvaleDialog : public QDialog
{
    Q_OBJECT

public:
    AddCorvaleDialog(platform::ProviderContainer &container, QWidget *parent = nullptr);

    /// Closes the dialog, reloads the user's Corvales and makes id current.
    void corvaleCreated(const QString &id);

    QLineEdit *nameField() const { return m_name; }
    QPushButton *createButton() const { return m_create; }

private:
    QCoro::Task<> createCorvale();

    platform::ProviderContainer &m_container;
    QLineEdit *m_name = nullptr;
    global::PlainLabel *m_nameError = nullptr;
    QPushButton *m_create = nullptr;
};

} // namespace pelorin::shell
