/*
 * Reads one shared file from its required name and upload time, the latter converted to local
 * time.
 */
#include "shared_file.h"

#include "meetings/models/meeting_json.h"
#include "platform/json/json_fields.h"

namespace pelorin::meetings {

SharedFile SharedFile::fromJson(const QJsonObject &json)
{
    return SharedFile{platform::JsonFields::requiredText(json, QStringLiteral("filename")),
                      localDateTime(json, QStringLiteral("uploaded_at"))};
}

} // namespace pelorin::meetings
