#pragma once

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace pelorin::doc {

enum class DocumentType { text, spreadsheet, presentation, other };

/// How the documents home lays out its list.
enum class ViewMode { grid, table, details };

/// One entry of the documents home: a description only, with no content.
struct CloudDocument
{
    QString id;
    QString name;
    DocumentType type = DocumentType::other;
    QDateTime lastModified;
    bool isCloud = false;
    std::optional<QString> localPath;
    /// Display text such as "1.2 MB", "0 MB" or "Unknown"; never computed.
    QString size;
    QString folder;

    /// A copy with the name and cloud flag given; every other field unchanged.
    CloudDocument copyWith(std::optional<QString> newName, std::optional<bool> newIsCloud) const;

    /// The three demonstration entries, their times counted back from now.
    static QList<CloudDocument> demoDocuments(const QDateTime &now);
    /// A new entry's id: microseconds since the epoch as decimal text, bumped past taken ids.
    static QString newId(const QDateTime &now, const QSet<QString> &takenIds);
    /// The type of a path's extension (the text after its last "."; the whole path without
    /// one), in any case: doc/docx text, xls/xlsx spreadsheet, ppt/pptx presentation.
    static DocumentType typeFromExtension(const QString &path);
    /// "Untitled " and the type's word ("Document", "Spreadsheet", "Presentation", "Other").
    static QString untitledName(DocumentType type);
    /// The icon a card of the type shows.
    static QString iconName(DocumentType type);
    /// A copy of documents in the order shown: by name in UTF-16 code units when sortKey is
    /// "name", else newest first.
    static QList<CloudDocument> sorted(QList<CloudDocument> documents, const QString &sortKey);

    friend bool operator==(const CloudDocument &, const CloudDocument &) = default;
};

} // namespace pelorin::doc
