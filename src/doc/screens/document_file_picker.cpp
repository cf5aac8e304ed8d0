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
    std::optional<global::PickedFile> picked = co_await picker.pickContent(parent, options);
    if (!picked)
        co_return std::nullopt;
    co_return PickedFile{picked->name, std::move(*picked->content)};
}

} // namespace pelorin::doc
