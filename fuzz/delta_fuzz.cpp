// The rich-text delta reader and its document conversion over any text: a stored rich text is
// loaded by the program's rule, put into a text document, read back and written again.
#include "platform/delta/delta_document.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Text documents lay out with the application's fonts.
    static QGuiApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    using pelorin::platform::Delta;
    using pelorin::platform::DeltaDocument;
    const Delta delta = Delta::load(QString::fromUtf8(bytes));
    QTextDocument document;
    DeltaDocument::write(delta, &document);
    const Delta read = DeltaDocument::read(&document);
    // What was read is a delta again.
    if (!Delta::fromJson(read.toJson()))
        __builtin_trap();
    (void)read.plainText();
    return 0;
}
