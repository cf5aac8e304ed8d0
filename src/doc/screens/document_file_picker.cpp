#include "doc/screens/document_file_picker.h"

namespace pelorin::doc {

namespace {

// The file is read whole into memory: the cap keeps a mistaken pick of a huge file out.
constexpr qint64 kMaxDocumentBytes = qint64(64) * 1024 * 1024;

} // namespace

QCoro::Task<std::optional<PickedFile>>
NativeDocumentFilePicker::pickDocument(QPointer<QWidget> parent)
{
    std::optional<PickedFile> picked =
        co_await FileContentPicker::pick(parent,
                                         QStringLiteral("Import DOCX"),
                                         QStringLiteral("Word documents (*.docx)"),
                                         QStringLiteral("docx"),
                                         kMaxDocumentBytes);
    co_return picked;
}

} // namespace pelorin::doc
