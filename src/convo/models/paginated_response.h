#pragma once

#include "platform/json/json_error.h"
#include "platform/json/json_fields.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace pelorin::convo {

/// One page of a paged list: its items and the address of the following page.
template <typename Item>
struct PaginatedResponse
{
    QList<Item> results;
    std::optional<QString> next;

    /// Reads "results" (a required list of objects, each turned into an item by readItem) and
    /// "next" (an optional text). Throws platform::JsonError on another shape, and what
    /// readItem throws.
    template <typename Reader>
    static PaginatedResponse fromJson(const QJsonObject &json, Reader readItem)
    {
        const QString resultsKey = QStringLiteral("results");
        const QJsonValue results = json.value(resultsKey);
        if (!results.isArray())
            throw platform::JsonError(QStringLiteral("\"results\" is not a list"));
        PaginatedResponse page;
        for (const QJsonValue &element : results.toArray())
            page.results.append(readItem(platform::JsonFields::objectElement(element, resultsKey)));
        page.next = platform::JsonFields::optionalText(json, QStringLiteral("next"));
        return page;
    }
};

} // namespace pelorin::convo
