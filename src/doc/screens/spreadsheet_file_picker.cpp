#include "doc/screens/spreadsheet_file_picker.h"

#include "global/widgets/file_picker.h"

namespace pelorin::doc {

namespace {

// The file is read whole into memory: the cap keeps a mistaken pick of a huge file out.
constexpr qint64 kMaxWorkbookBytes = qint64(128) * 1024 * 1024;

} // namespace

QCoro::Task<std::optional<PickedWorkbook>>
NativeSpreadsheetFilePicker::pickWorkbook(QPointer<QWidget> parent)
{
    const global::FilePickOptions options{.title = QStringLiteral("Import Excel"),
                                          .filter = QStringLiteral("Excel workbooks (*.xlsx)"),
                                          .suffix = QStringLiteral("xlsx"),
                                          .maxBytes = kMaxWorkbookBytes};
    global::FilePicker picker;
    std::optional<global::PickedFile> picked = co_await picker.pickContent(parent, options);
    if (!picked)
        co_return std::nullopt;
    co_return PickedWorkbook{picked->name, std::move(*picked->content)};
}

} // namespace pelorin::doc
