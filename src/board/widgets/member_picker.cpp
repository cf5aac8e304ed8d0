/*
 * Lets users be searched for and collected into a list shown as chips. Typed text goes through
 * lookUp to the search function; a chosen suggestion comes back as three strings, becomes a user
 * and reaches addUser. Both ids and the chips are derived from m_users, and each change to it is
 * followed by showChips, which rebuilds the whole row. addUser and removeUser also emit
 * usersChanged, while setUsers doesn't.
 */
#include "member_picker.h"

#include "board/widgets/chip_flow.h"
#include "global/widgets/avatar.h"
#include "global/widgets/chip.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/theme.h"
#include "global/widgets/type_ahead_field.h"

#include <QBoxLayout>
#include <QPainter>

namespace pelorin::board {

MemberPicker::MemberPicker(Search search, QWidget *parent)
    : QWidget(parent)
    , m_search(std::move(search))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_field = new global::TypeAheadField(this);
    m_field->setAccessibleName(QStringLiteral("Assign Members"));
    m_field->setPlaceholderText(QStringLiteral("Search by name or email"));
    m_field
        ->addAction(global::IconFont::icon(QStringLiteral("account-plus"), {}, 20),
                    QLineEdit::LeadingPosition)
        ->setText(QStringLiteral("Assign Members"));
    m_field->setPromptText(QStringLiteral("Start typing to search for members"));
    m_field->setEmptyText(QStringLiteral("No users match your search"));
    m_field->setErrorText(QStringLiteral("Error: %1"));
    m_field->setAfterChoice(global::TypeAheadField::AfterChoice::Cleared);
    m_field->setSuggestionFunction([this](QString text) { return lookUp(std::move(text)); });
    connect(m_field,
            &global::TypeAheadField::suggestionChosen,
            this,
            [this](const global::Suggestion &suggestion) {
                // The parts are id, name and e-mail, in the order lookUp packs them; a suggestion
                // with another count is ignored.
                const QStringList parts = suggestion.data.toStringList();
                if (parts.size() == 3)
                    addUser(core::User(parts[0], parts[1], parts[2]));
            });
    column->addWidget(m_field);
    m_chips = new ChipFlow(8, this);
    column->addWidget(m_chips);
}

QString MemberPicker::shownName(const core::User &user)
{
    return user.name().isEmpty() ? user.email() : user.name();
}

QIcon MemberPicker::initialIcon(const core::User &user)
{
    // The letter and the colour both come from the shown name, so a user without a name gets those
    // of the e-mail.
    const QString name = shownName(user);
    constexpr int size = 36; // drawn at twice the chip's glyph size, sharp on dense screens
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(global::Avatar::colorFor(name));
    painter.drawEllipse(QRectF(0, 0, size, size));
    painter.setPen(Qt::white);
    QFont font = global::Theme::font(9, QFont::DemiBold);
    // Replaces the 9 point size set above: half of 36 gives 18 pixels, so the letter keeps its
    // share of the circle whatever the screen's resolution.
    font.setPixelSize(size / 2);
    painter.setFont(font);
    painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, name.left(1).toUpper());
    return QIcon(pixmap);
}

QStringList MemberPicker::ids() const
{
    QStringList ids;
    for (const core::User &user : m_users)
        ids.append(user.id());
    return ids;
}

void MemberPicker::setUsers(QList<core::User> users)
{
    m_users = std::move(users);
    showChips();
}

void MemberPicker::addUser(const core::User &user)
{
    // Cleared before the duplicate check, so choosing someone already in the list empties the
    // field too.
    m_field->clear();
    if (m_users.contains(user))
        return;
    m_users.append(user);
    showChips();
    emit usersChanged();
}

void MemberPicker::removeUser(const QString &id)
{
    m_users.removeIf([&](const core::User &user) { return user.id() == id; });
    showChips();
    emit usersChanged();
}

QCoro::Task<QList<global::Suggestion>> MemberPicker::lookUp(QString text)
{
    if (text.trimmed().isEmpty())
        co_return {};
    // Copied: the picker may be gone when the reply comes.
    const Search search = m_search;
    // No member is touched after this await: shownName is static and the rest is local. An
    // exception from the search isn't caught here and passes on to the task's awaiter.
    const QList<QJsonObject> objects = co_await search(text);
    QList<global::Suggestion> suggestions;
    for (const QJsonObject &object : objects) {
        const core::User user = core::User::fromJson(object);
        // A round mark with the shown name's first letter, as the member chips show.
        suggestions.append(global::Suggestion{shownName(user),
                                              user.email(),
                                              QStringList{user.id(), user.name(), user.email()},
                                              global::SuggestionPicture::Letter});
    }
    co_return suggestions;
}

void MemberPicker::showChips()
{
    // Starts from an empty row, so the chips end up in the order of m_users whatever changed.
    m_chips->clear();
    for (const core::User &user : std::as_const(m_users)) {
        auto *chip = new global::Chip(shownName(user));
        chip->setAccessibleName(shownName(user));
        chip->setIcon(initialIcon(user));
        chip->setClosable(true);
        // Captured by value: user refers into m_users, which may have changed by the time the chip
        // is closed.
        const QString id = user.id();
        connect(chip, &global::Chip::closeRequested, this, [this, id] {
            // The chip goes with the list; let its signal finish first.
            QMetaObject::invokeMethod(
                this, [this, id] { removeUser(id); }, Qt::QueuedConnection);
        });
        m_chips->addChip(chip);
    }
}

} // namespace pelorin::board
