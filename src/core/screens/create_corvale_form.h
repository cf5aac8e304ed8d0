#pragma once

#include <QCoro/QCoroTask>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::global {
class Chip;
}

namespace pelorin::core {

class CorvaleIdentityCard;
class InviteRowsEditor;

/// The title size of the Corvale forms: 28 when the window is at least 768 px wide, else 24.
int isDesktopFontSize(const QWidget *widget);

/// Creates a Corvale from a name, an optional logo, e-mails to invite and public or private
/// access. Without onCreated the new Corvale becomes the current one and the user goes to
/// "/chat"; with it, the caller decides.
class CreateCorvaleForm : public QWidget
{
    Q_OBJECT

public:
    explicit CreateCorvaleForm(platform::ProviderContainer &container,
                               std::function<void(QString)> onCreated = {},
                               QWidget *parent = nullptr);

    /// Uses bytes as the picked logo, as a file picked in the picker would.
    void setPickedLogo(const QByteArray &bytes);
    /// The picked logo as bare base64 text, or none.
    std::optional<QString> logo() const;
    bool isPublic() const { return m_isPublic; }
    /// The error under the name field, or an empty text.
    QString nameError() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QCoro::Task<> createCorvale();
    bool validate();
    void setPublic(bool isPublic);

    platform::ProviderContainer &m_container;
    std::function<void(QString)> m_onCreated;
    bool m_isPublic = true;
    QLabel *m_title = nullptr;
    CorvaleIdentityCard *m_identity = nullptr;
    InviteRowsEditor *m_invites = nullptr;
    global::Chip *m_public = nullptr;
    global::Chip *m_private = nullptr;
    QLabel *m_privacyText = nullptr;
    QPushButton *m_create = nullptr;
};

} // namespace pelorin::core
