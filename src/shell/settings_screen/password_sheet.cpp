#include "password_sheet.h"

#include "global/widgets/plain_label.h"
#include "global/widgets/theme.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pelorin::shell {

using namespace pelorin::global;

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
        field->setEchoMode(QLineEdit::Password);
        field->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 8226;"
                                            " border: 1px solid #D0D0D0; border-radius: 10px;"
                                            " padding: 10px; }"));
        const Field edited = which;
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
    save->setMinimumHeight(48);
    save->setFont(Theme::brandFont(15, QFont::Bold));
    save->setStyleSheet(QStringLiteral("QPushButton { background: #0032A3; color: white;"
                                       " border: none; border-radius: 10px; }"));
    layout->addWidget(save);
    connect(save, &QPushButton::clicked, this, &PasswordSheet::saveRequested);
}

} // namespace pelorin::shell
