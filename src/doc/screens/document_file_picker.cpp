#include "doc/screens/document_file_picker.h"

#include "global/widgets/file_picker.h"

namespace pelorin::doc {

namespace {

// The file is read whole into memory: the cap keeps a mistaken pick of a huge file out.
constexpr qint64 kMaxDocumentBytes = qint64(64) * 1024 * 1024;

} // namespace

QCoro::Task<std::optional<PickedFile>>
NativeDocumentFilePicker::pickDocument(QPointer<QWidget> parent)
{
    const global::FilePickOptions options{.title = QStringLiteral("Import DOCX"),
                                          .filter = QStringLiteral("Word documents (*.docx)"),
                                          .suffix = QStringLiteral("docx"),
                                          .maxBytes = kMaxDocumentBytes};
    global::FilePicker picker;
    const QList<global::PickedFile> picked = co_await picker.pick(parent, options);
    if (picked.isEmpty())
        co_return std::nullopt;
    co_return PickedFile{picked.first().name, picked.first().requireContent()};
}

} // namespace pelorin::doc
