#pragma once

#include <QStringList>
#include <QTextLayout>

namespace pelorin::testing {

/// The lines a laid-out text shows, each as read on screen (without its line separator).
inline QStringList shownLines(const QTextLayout &layout)
{
    QStringList lines;
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        lines.append(
            layout.text().mid(line.textStart(), line.textLength()).remove(QChar::LineSeparator));
    }
    return lines;
}

} // namespace pelorin::testing
