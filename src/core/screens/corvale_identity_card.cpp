/*
 * Edits a name and a logo picture in one card. A click on the avatar starts pickImage, which waits
 * for the file picker and hands the bytes to setPickedLogo; that keeps them as Base64 text and
 * shows them in the avatar. The name is checked only when validateName is called, and setEditable
 * governs both inputs.
 */
#include "corvale_identity_card.h"

#include "global/widgets/avatar.h"
#include "global/widgets/file_picker.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/plain_label.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace pelorin::core {

CorvaleIdentityCard::CorvaleIdentityCard(QWidget *parent)
    : WorkspaceCard(parent)
{
    m_avatar = new global::Avatar(80, this);
    m_avatar->setObjectName(QStringLiteral("logoAvatar"));
    m_avatar->setPlaceholderIcon(QStringLiteral("camera"));
    m_avatar->setAccessibleName(QStringLiteral("Corvale logo"));
    m_avatar->setAccessibleDescription(QStringLiteral("Choose a picture"));
    column()->addWidget(m_avatar, 0, Qt::AlignHCenter);
    column()->addWidget(global::makeLabel(QStringLiteral("Corvale Name"), this));
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("corvaleNameField"));
    m_name->setAccessibleName(QStringLiteral("Corvale Name"));
    m_name->setPlaceholderText(QStringLiteral("e.g. Marketing Team"));
    m_name->addAction(global::IconFont::icon(QStringLiteral("domain")), QLineEdit::LeadingPosition)
        ->setText(QStringLiteral("Corvale Name"));
    column()->addWidget(m_name);
    m_nameError = global::makeLabel(QString(), this);
    m_nameError->setObjectName(QStringLiteral("corvaleNameError"));
    m_nameError->setStyleSheet(QStringLiteral("color: #D32F2F;"));
    m_nameError->hide();
    global::reserveLine(m_nameError);
    column()->addWidget(m_nameError);

    connect(m_avatar, &global::Avatar::clicked, this, [this] {
        // The avatar is not disabled in read-only mode, so its clicks still arrive and must be
        // stopped here. The returned task is dropped; a QCoro task starts at once and runs on
        // without its handle.
        if (m_editable)
            pickImage();
    });
    setEditable(true);
}

QString CorvaleIdentityCard::name() const
{
    return m_name->text();
}

void CorvaleIdentityCard::setName(const QString &name)
{
    m_name->setText(name);
}

void CorvaleIdentityCard::setEditable(bool editable)
{
    m_editable = editable;
    m_name->setEnabled(editable);
    m_avatar->setCursor(editable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // NoFocus also takes the avatar out of the Tab order while it cannot be used.
    m_avatar->setFocusPolicy(editable ? Qt::StrongFocus : Qt::NoFocus);
}

bool CorvaleIdentityCard::validateName()
{
    // An empty name gives "Required" and a false result; any other text clears an earlier message.
    const QString message = m_name->text().isEmpty() ? QStringLiteral("Required") : QString();
    m_nameError->setText(message);
    m_nameError->setVisible(!message.isEmpty());
    return message.isEmpty();
}

QString CorvaleIdentityCard::nameError() const
{
    return m_nameError->text();
}

void CorvaleIdentityCard::setPickedLogo(const QByteArray &bytes)
{
    // Base64 is plain ASCII, so Latin-1 converts it without loss. It takes four characters for
    // three bytes: 3000 bytes become 4000 characters.
    m_pickedLogo = QString::fromLatin1(bytes.toBase64());
    m_avatar->setImageBytes(bytes);
}

QCoro::Task<> CorvaleIdentityCard::pickImage()
{
    // The card may be destroyed while the picker is open. The pointer then turns null, so after
    // the wait the code goes through self and never through this.
    QPointer<CorvaleIdentityCard> self(this);
    try {
        global::FilePicker picker;
        const std::optional<QByteArray> bytes =
            co_await picker.pickPicture(self.data(), QStringLiteral("Choose an image"));
        // Without a picture the optional is empty, and the earlier logo stays.
        if (self && bytes)
            self->setPickedLogo(*bytes);
    } catch (...) {
        // A failed pick changes nothing.
    }
}

} // namespace pelorin::core
