#pragma once

#include "core/screens/workspace_card.h"

#include <QCoro/QCoroTask>

#include <optional>

class QLabel;
class QLineEdit;

namespace pelorin::global {
class Avatar;
}

namespace pelorin::core {

/// The card at the top of the Corvale forms: the logo, which opens the image picker when
/// clicked, and the "Corvale Name" field with its error line.
class CorvaleIdentityCard : public WorkspaceCard
{
    Q_OBJECT

public:
    explicit CorvaleIdentityCard(QWidget *parent = nullptr);

    global::Avatar *avatar() const { return m_avatar; }
    QString name() const;
    void setName(const QString &name);
    /// Whether the name field is enabled and the logo takes focus and opens the picker.
    void setEditable(bool editable);
    /// Shows "Required" under an empty name, else hides the error; true when the name is given.
    /// The name is not trimmed: a name of spaces passes.
    bool validateName();
    /// The error under the name field, or an empty text.
    QString nameError() const;
    /// Uses bytes as the picked logo, as a file picked in the picker would.
    void setPickedLogo(const QByteArray &bytes);
    /// The picked logo as bare base64 text, or none.
    std::optional<QString> pickedLogo() const { return m_pickedLogo; }
    /// Forgets the picked logo; the avatar keeps what it shows.
    void clearPickedLogo() { m_pickedLogo.reset(); }

private:
    QCoro::Task<> pickImage();

    bool m_editable = true;
    std::optional<QString> m_pickedLogo;
    global::Avatar *m_avatar = nullptr;
    QLineEdit *m_name = nullptr;
    QLabel *m_nameError = nullptr;
};

} // namespace pelorin::core
