/*
 * Builds the password form and the check of its texts. The sheet itself keeps no copy of what is
 * typed: each change goes out through fieldEdited with the field it belongs to, and a click on the
 * button only emits saveRequested. Whoever collects the texts in a PasswordTexts calls problem()
 * to decide whether to send them.
 */
#include "password_sheet.h"

#include "global/widgets/plain_label.h"
#include "global/widgets/theme.h"
#include "shell/settings_screen/settings_look.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pelorin::shell {

using namespace pelorin::global;

// Emptiness is tested first, since three empty texts match each other and would otherwise pass.
// Spaces count as filled, and the current password is not compared with the new one: "a", "b", "c"
// gives the mismatch message, "a", "b", "b" gives none.
QString PasswordTexts::problem() const
{
    if (current.isEmpty() || next.isEmpty() || confirmation.isEmpty())
        return QStringLiteral("Please fill all password fields");
    if (next != confirmation)
        return QStringLiteral("Passwords do not match");
    return QString();
}

PasswordSheet::PasswordSheet(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("passwordSheet"));
    setAccessibleName(QStringLiteral("Change Password"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(12);
    auto *title = makeLabel(QStringLiteral("Change Password"), this);
    title->setFont(Theme::brandFont(20, QFont::Bold));
    layout->addWidget(title);

    const QList<std::pair<QString, Field>> fields{
        {QStringLiteral("Current Password"), Field::Current},
        {QStringLiteral("New Password"), Field::Next},
        {QStringLiteral("Confirm Password"), Field::Confirmation},
    };
    for (const auto &[label, which] : fields) {
        auto *field = new QLineEdit(this);
        field->setAccessibleName(label);
        field->setPlaceholderText(label);
        // The kit's password field: its outline and its dot, as every other one.
        field->setEchoMode(QLineEdit::Password);
        Theme::setFieldVariant(field, Theme::FieldVariant::Outlined);
        // A plain copy, because a structured binding cannot be captured by a lambda before C++20.
        const Field edited = which;
        // textChanged also fires when code sets the text, so such changes are reported too.
        connect(field, &QLineEdit::textChanged, this, [this, edited](const QString &value) {
            emit fieldEdited(edited, value);
        });
        layout->addWidget(field);
    }
    auto *save = new QPushButton(QStringLiteral("Save Changes"), this);
    save->setObjectName(QStringLiteral("savePasswordButton"));
    save->setAccessibleName(QStringLiteral("Save Changes"));
    // Enter in a password field saves.
    save->setDefault(true);
    SettingsLook::makeSaveButton(save);
    layout->addWidget(save);
    connect(save, &QPushButton::clicked, this, &PasswordSheet::saveRequested);
}

} // namespace pelorin::shell
