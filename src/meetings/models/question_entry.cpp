/*
 * Reads one question and whether it was answered; both keys are required, so an entry lacking
 * either throws.
 */
#include "question_entry.h"

#include "platform/json/json_fields.h"

namespace pelorin::meetings {

QuestionEntry QuestionEntry::fromJson(const QJsonObject &json)
{
    using Reader = platform::JsonFields;
    return QuestionEntry{Reader::requiredText(json, QStringLiteral("question")),
                         Reader::requiredBool(json, QStringLiteral("answered"))};
}

} // namespace pelorin::meetings
