#pragma once

#include <QCoro/QCoroTask>
#include <QWidget>

class QLineEdit;
class QPushButton;

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::meetings {

/// The bottom sheet that creates a meeting room: "Create New Meeting Space", the name field and
/// "Create". A blank name does nothing; a created room reloads the rooms list from its first
/// page and closes the sheet; a failure keeps the sheet open with the name in it.
class CreateRoomSheet : public QWidget
{
    Q_OBJECT

public:
    explicit CreateRoomSheet(platform::ProviderContainer &container, QWidget *parent = nullptr);

    /// Opens the sheet over the root frame of context's window; completes once it has closed.
    static QCoro::Task<> show(QWidget *context, platform::ProviderContainer &container);

    QLineEdit *nameField() const { return m_name; }
    QPushButton *createButton() const { return m_create; }

    /// Creates the room named in the field; the entry point of "Create".
    QCoro::Task<> create();

private:
    platform::ProviderContainer &m_container;
    QLineEdit *m_name = nullptr;
    QPushButton *m_create = nullptr;
};

} // namespace pelorin::meetings
