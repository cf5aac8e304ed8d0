/*
 * Supplies the entries of the documents home and the rules for naming, typing and ordering them.
 * Everything works on values: copies and sorted lists are returned, and the caller's own objects
 * stay unchanged. The current time and the ids in use are passed in, so a result depends only on
 * the arguments.
 */
#include "doc/models/cloud_document.h"

#include <algorithm>

namespace pelorin::doc {

CloudDocument CloudDocument::copyWith(std::optional<QString> newName,
                                      std::optional<bool> newIsCloud) const
{
    CloudDocument copy = *this;
    // An absent value keeps the field, but an empty name that is given does replace the old one.
    if (newName)
        copy.name = *newName;
    if (newIsCloud)
        copy.isCloud = *newIsCloud;
    return copy;
}

QList<CloudDocument> CloudDocument::demoDocuments(const QDateTime &now)
{
    // The entries already stand newest first, so sorting by date leaves their order as it is.
    return {
        {QStringLiteral("1"),
         QStringLiteral("Project Proposal.docx"),
         DocumentType::text,
         now.addSecs(-2 * 3600),
         true,
         std::nullopt,
         QStringLiteral("1.2 MB"),
         QStringLiteral("Proposals")},
        {QStringLiteral("2"),
         QStringLiteral("Financial Report.xlsx"),
         DocumentType::spreadsheet,
         now.addDays(-1),
         false,
         QStringLiteral("/path/to/local/file.xlsx"),
         QStringLiteral("2.4 MB"),
         QStringLiteral("Reports")},
        {QStringLiteral("3"),
         QStringLiteral("Team Presentation.pptx"),
         DocumentType::presentation,
         now.addDays(-3),
         true,
         std::nullopt,
         QStringLiteral("3.1 MB"),
         QStringLiteral("Presentations")},
    };
}

QString CloudDocument::newId(const QDateTime &now, const QSet<QString> &takenIds)
{
    qint64 id = now.toMSecsSinceEpoch() * 1000;
    // The clock value has only millisecond precision, so two entries made in the same millisecond
    // start from the same number. With 5000 taken, the second becomes 5001.
    while (takenIds.contains(QString::number(id)))
        ++id;
    return QString::number(id);
}

DocumentType CloudDocument::typeFromExtension(const QString &path)
{
    const qsizetype dot = path.lastIndexOf(u'.');
    // Without a dot the whole path is compared, so a file called just "docx" counts as text. A dot
    // in a folder name also counts: "a.b/file" gives "b/file", which matches nothing and ends as
    // other.
    const QString extension = (dot < 0 ? path : path.mid(dot + 1)).toLower();
    if (extension == u"doc" || extension == u"docx")
        return DocumentType::text;
    if (extension == u"xls" || extension == u"xlsx")
        return DocumentType::spreadsheet;
    if (extension == u"ppt" || extension == u"pptx")
        return DocumentType::presentation;
    return DocumentType::other;
}

namespace {

// What a new document of a type is called, and the icon its card shows.
struct TypeNames
{
    QString untitled;
    QString icon;
};

TypeNames namesOf(DocumentType type)
{
    switch (type) {
    case DocumentType::text:
        return {QStringLiteral("Untitled Document"), QStringLiteral("file-document")};
    case DocumentType::spreadsheet:
        return {QStringLiteral("Untitled Spreadsheet"), QStringLiteral("table-large")};
    case DocumentType::presentation:
        return {QStringLiteral("Untitled Presentation"), QStringLiteral("file-presentation-box")};
    case DocumentType::other:
        break;
    }
    // Reached for the type other and for a value outside the enumeration.
    return {QStringLiteral("Untitled Other"), QStringLiteral("file")};
}

} // namespace

QString CloudDocument::untitledName(DocumentType type)
{
    return namesOf(type).untitled;
}

QString CloudDocument::iconName(DocumentType type)
{
    return namesOf(type).icon;
}

QList<CloudDocument> CloudDocument::sorted(QList<CloudDocument> documents, const QString &sortKey)
{
    // Any key other than "name", an empty one included, sorts by date. Both sorts are stable, so
    // entries that compare equal keep their incoming order.
    if (sortKey == u"name") {
        // QString's operator< compares UTF-16 code units: every capital before every small
        // letter.
        std::stable_sort(
            documents.begin(), documents.end(), [](const CloudDocument &a, const CloudDocument &b) {
                return a.name < b.name;
            });
    } else {
        std::stable_sort(
            documents.begin(), documents.end(), [](const CloudDocument &a, const CloudDocument &b) {
                return a.lastModified > b.lastModified;
            });
    }
    return documents;
}

} // namespace pelorin::doc
