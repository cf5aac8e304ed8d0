#pragma once

#include "platform/json/json_error.h"
#include "platform/json/json_fields.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>

namespace pelorin::meetings {

/// A page of records: "results" decoded in the order received; "next", "previous" and "count"
/// are checked and dropped.
template <typename Record>
struct PaginatedResponse
{
    QList<Record> results;

    /// Throws platform::JsonError when "results" is no list of valid records, "count" no
    /// integer, or "next" or "previous" neither a text nor null.
    static PaginatedResponse fromJson(const QJsonObject &json)
    {
        using Reader = platform::JsonFields;
        const QString resultsKey = QStringLiteral("results");
        const QJsonValue results = json.value(resultsKey);
        if (!results.isArray())
            throw platform::JsonError(QStringLiteral("\"results\" is not a list"));
        Reader::optionalText(json, QStringLiteral("next"));
        Reader::optionalText(json, QStringLiteral("previous"));
        Reader::requiredInteger(json, QStringLiteral("count"));
        PaginatedResponse page;
        for (const QJsonValue &element : results.toArray())
            page.results.append(Record::fromJson(Reader::objectElement(element, resultsKey)));
        return page;
    }
};

} // namespace pelorin::meetings
