#pragma once

#include "platform/workbook/xml_entry_reader.h"

#include <QDir>
#include <QHash>
#include <QString>

namespace pelorin::platform {

/// One internal relationship of an office package part: its type and its target entry.
struct PackageRelationship
{
    QString type;
    QString target;
};

/// The folder of a part ("xl/" of "xl/workbook.xml"), empty at the top.
inline QString packageFolderOf(const QString &partName)
{
    const qsizetype slash = partName.lastIndexOf(u'/');
    return slash < 0 ? QString() : partName.left(slash + 1);
}

/// A relationship's target as an entry name: relative to folder, or absolute ("/xl/...").
inline QString resolvePackageTarget(const QString &folder, QStringView target)
{
    if (target.startsWith(u'/'))
        return QDir::cleanPath(target.mid(1).toString());
    return QDir::cleanPath(folder + target.toString());
}

/// The relationships part of a part: "xl/_rels/workbook.xml.rels" of "xl/workbook.xml".
inline QString relationshipsPartOf(const QString &partName)
{
    const QString folder = packageFolderOf(partName);
    return folder + QStringLiteral("_rels/") + partName.mid(folder.size())
           + QStringLiteral(".rels");
}

/// The internal relationships of a relationships part by id, targets resolved against
/// sourceFolder; empty when the part is missing. The external ones (links) go by id into
/// externalTargets, as written, when it is given. Failures as for readXmlEntry.
template <typename Failures>
QHash<QString, PackageRelationship>
readPackageRelationships(ZipArchiveReader &zip,
                         const QString &relsName,
                         const QString &sourceFolder,
                         qint64 maxBytesWithoutToken,
                         QHash<QString, QString> *externalTargets = nullptr)
{
    QHash<QString, PackageRelationship> relationships;
    if (!zip.contains(relsName))
        return relationships;
    readXmlEntry<Failures>(
        zip,
        relsName,
        [&](QXmlStreamReader &xml, QXmlStreamReader::TokenType token) {
            if (token != QXmlStreamReader::StartElement || xml.name() != u"Relationship")
                return;
            const QXmlStreamAttributes attributes = xml.attributes();
            if (attributes.value(QLatin1StringView("TargetMode")) == u"External") {
                if (externalTargets)
                    externalTargets->insert(
                        attributes.value(QLatin1StringView("Id")).toString(),
                        attributes.value(QLatin1StringView("Target")).toString());
                return;
            }
            relationships.insert(
                attributes.value(QLatin1StringView("Id")).toString(),
                {attributes.value(QLatin1StringView("Type")).toString(),
                 resolvePackageTarget(sourceFolder,
                                      attributes.value(QLatin1StringView("Target")))});
        },
        maxBytesWithoutToken);
    return relationships;
}

} // namespace pelorin::platform
