#include "doc/screens/spreadsheet_file_picker.h"

#include "doc/screens/file_content_picker.h"

namespace pelorin::doc {

namespace {

// The file is read whole into memory: the cap keeps a mistaken pick of a huge file out.
constexpr qint64 kMaxWorkbookBytes = qint64(128) * 1024 * 1024;

} // namespace

QCoro::Task<std::optional<PickedWorkbook>>
NativeSpreadsheetFilePicker::pickWorkbook(QPointer<QWidget> parent)
{
    std::optional<PickedFile> picked =
        co_await FileContentPicker::pick(parent,
                                         QStringLiteral("Import Excel"),
                                         QStringLiteral("Excel workbooks (*.xlsx)"),
                                         QStringLiteral("xlsx"),
                                         kMaxWorkbookBytes);
    if (!picked)
        co_return std::nullopt;
    co_return PickedWorkbook{picked->name, std::move(picked->content)};
}

} // namespace pelorin::doc
