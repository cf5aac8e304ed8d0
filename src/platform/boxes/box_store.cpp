#include "platform/boxes/box_store.h"

#include "platform/boxes/box.h"
#include "platform/boxes/box_cipher.h"
#include "platform/boxes/box_error.h"

#include <QDir>

#include <algorithm>

namespace pelorin::platform {

namespace {

constexpr qsizetype MaximumNameLength = 64;

bool isNameCharacter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')
           || c == u'-' || c == u'_';
}

BoxError boxError(const QString &text)
{
    return BoxError(text.toStdString());
}

} // namespace

BoxStore::BoxStore(QString directory)
    : m_directory(std::move(directory))
{}

BoxStore::~BoxStore() = default;

QString BoxStore::filePath(const QString &name) const
{
    return QDir(m_directory).filePath(name + QStringLiteral(".sqlite"));
}

Box *BoxStore::openBox(const QString &name)
{
    if (Box *open = box(name)) {
        if (open->isEncrypted())
            throw boxError(QStringLiteral("Box \"%1\" is encrypted and needs its key").arg(name));
        return open;
    }
    checkName(name);
    createDirectory();
    auto opened = std::unique_ptr<Box>(new Box(filePath(name), name, nullptr));
    return m_boxes.emplace(name, std::move(opened)).first->second.get();
}

Box *BoxStore::openEncryptedBox(const QString &name, const QByteArray &key)
{
    if (key.size() != BoxCipher::KeySize)
        throw boxError(QStringLiteral("Box \"%1\" needs a key of 32 bytes").arg(name));
    if (Box *open = box(name)) {
        if (!open->isEncrypted())
            throw boxError(QStringLiteral("Box \"%1\" is not encrypted").arg(name));
        if (!open->m_cipher->hasKey(key))
            throw boxError(QStringLiteral("Box \"%1\" is already open with another key").arg(name));
        return open;
    }
    checkName(name);
    createDirectory();
    auto opened =
        std::unique_ptr<Box>(new Box(filePath(name), name, std::make_unique<BoxCipher>(key)));
    return m_boxes.emplace(name, std::move(opened)).first->second.get();
}

Box *BoxStore::box(const QString &name) const
{
    const auto found = m_boxes.find(name);
    return found == m_boxes.end() ? nullptr : found->second.get();
}

void BoxStore::checkName(const QString &name) const
{
    if (name.isEmpty() || name.size() > MaximumNameLength
        || !std::all_of(name.cbegin(), name.cend(), isNameCharacter)) {
        throw boxError(QStringLiteral("\"%1\" is not a valid box name").arg(name));
    }
}

void BoxStore::createDirectory() const
{
    if (!QDir().mkpath(m_directory))
        throw boxError(
            QStringLiteral("Could not create the folder of the local store: %1").arg(m_directory));
}

} // namespace pelorin::platform
