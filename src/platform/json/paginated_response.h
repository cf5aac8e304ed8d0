#pragma once

#include "platform/json/json_error.h"
#include "platform/json/json_fields.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace pelorin::platform {

/// One page of a paged list: its items, in the order received, and the address of the following
/// page.
template <typename Item>
struct PaginatedResponse
{
    QList<Item> results;
    std::optional<QString> next;

    /// Reads "results" (a required list of objects, each turned into an item by readItem) and
    /// "next" (an optional text). Throws JsonError on another shape, and what readItem throws.
    template <typename Reader>
    static PaginatedResponse fromJson(const QJsonObject &json, Reader readItem)
    {
        PaginatedResponse page;
        page.readResults(resultsOf(json), readItem);
        page.next = JsonFields::optionalText(json, QStringLiteral("next"));
        return page;
    }

    /// As fromJson, and checks what such a page states besides and is dropped: "previous"
    /// (neither a text nor null throws) and "count" (no integer throws).
    template <typename Reader>
    static PaginatedResponse fromCountedJson(const QJsonObject &json, Reader readItem)
    {
        PaginatedResponse page;
        const QJsonArray results = resultsOf(json);
        page.next = JsonFields::optionalText(json, QStringLiteral("next"));
        JsonFields::optionalText(json, QStringLiteral("previous"));
        JsonFields::requiredInteger(json, QStringLiteral("count"));
        page.readResults(results, readItem);
        return page;
    }

private:
    static QJsonArray resultsOf(const QJsonObject &json)
    {
        const QJsonValue results = json.value(QStringLiteral("results"));
        if (!results.isArray())
            throw JsonError(QStringLiteral("\"results\" is not a list"));
        return results.toArray();
    }

    template <typename Reader>
    void readResults(const QJsonArray &elements, Reader &readItem)
    {
        const QString resultsKey = QStringLiteral("results");
        for (const QJsonValue &element : elements)
            results.append(readItem(JsonFields::objectElement(element, resultsKey)));
    }
};

} // namespace pelorin::platform
