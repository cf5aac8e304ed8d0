#pragma once

#include "global/models/record_list_model.h"
#include "global/widgets/file_picker.h"
#include "global/widgets/painted_row_delegate.h"

#include <QByteArray>
#include <QListView>
#include <QString>

#include <optional>

namespace pelorin::convo {

/// A picked file waiting for the next message: its name, size and content.
struct PendingFile
{
    /// Unique in the row, so the same file picked twice gives two chips.
    QString key;
    QString name;
    qint64 size = 0;
    /// None when the file could not be read; sending it then fails before anything goes out.
    std::optional<QByteArray> bytes;

    /// What the composer's file dialog asks for: several files of any type, read whole (an
    /// empty one too), one over a gigabyte refused.
    static global::FilePickOptions pickOptions();
    /// The picked files as pending ones; a file that could not be read keeps no content.
    static QList<PendingFile> fromPicked(const QList<global::PickedFile> &picked);
};

/// The chips of the pending files, above the composer, scrolling sideways: each shows the file
/// name (cut with an ellipsis) and a delete control; Delete or Backspace removes the current
/// chip.
class PendingFilesRow : public QListView
{
    Q_OBJECT

public:
    static constexpr int chipWidth = 200;

    explicit PendingFilesRow(QWidget *parent = nullptr);

    /// Shows the files, in order.
    void setFiles(const QList<PendingFile> &files);
    /// The delete control's rectangle inside a chip's rectangle.
    static QRect closeRect(const QRect &chip);

Q_SIGNALS:
    /// The delete control of the chip at index was used.
    void removeRequested(int index);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    global::RecordListModel<PendingFile> *m_model;
};

} // namespace pelorin::convo
