#include "doc/screens/spreadsheet_file_picker.h"

#include "global/widgets/signal_waiter.h"
#include "platform/workbook/workbook_error.h"

#include <QCoro/QCoroFuture>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>

namespace pelorin::doc {

namespace {

struct ReadResult
{
    QByteArray content;
    QString error;
};

ReadResult readWholeFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {{}, file.errorString()};
    QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return {{}, file.errorString()};
    return {std::move(content), {}};
}

} // namespace

QCoro::Task<std::optional<PickedWorkbook>>
NativeSpreadsheetFilePicker::pickWorkbook(QPointer<QWidget> parent)
{
    QPointer<QFileDialog> dialog = new QFileDialog(parent, QStringLiteral("Import Excel"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setNameFilter(QStringLiteral("Excel workbooks (*.xlsx)"));
    dialog->setDefaultSuffix(QStringLiteral("xlsx"));
    QString path;
    QObject::connect(dialog.data(),
                     &QFileDialog::fileSelected,
                     dialog.data(),
                     [&path](const QString &selected) { path = selected; });
    dialog->open();
    const bool finished = co_await global::SignalWaiter(dialog.data(), &QFileDialog::finished);
    if (!finished || path.isEmpty())
        co_return std::nullopt;
    const ReadResult read = co_await QtConcurrent::run(readWholeFile, path);
    if (!read.error.isEmpty())
        throw platform::WorkbookError(read.error);
    if (read.content.isEmpty())
        throw platform::WorkbookError(QStringLiteral("The file is empty."));
    co_return PickedWorkbook{QFileInfo(path).fileName(), read.content};
}

} // namespace pelorin::doc
