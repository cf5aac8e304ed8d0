#pragma once

#include "convo/models/attachment.h"
#include "global/models/record_list_model.h"

#include <QDateTime>

namespace pelorin::convo {

/// The files of a conversation, in the order loaded.
class AttachmentListModel : public global::RecordListModel<Attachment>
{
    Q_OBJECT

public:
    explicit AttachmentListModel(QObject *parent = nullptr);

    /// The files tab's picture test: type "image", or an address ending in .png, .jpg or .jpeg.
    static bool isImage(const Attachment &attachment);
    /// The pins tab's wider test, which also takes .gif and .webp.
    static bool isPinnedImage(const Attachment &attachment);
    /// "video", "music" or "file" by the file type.
    static QString iconFor(const Attachment &attachment);
    /// The sender ("Unknown" without one), " · " and the upload time in local time, or now
    /// when the time cannot be read.
    static QString detailsOf(const Attachment &attachment, const QDateTime &now);

protected:
    QVariant recordData(const Attachment &attachment, int role) const override;
};

} // namespace pelorin::convo
