/*
 * Turns picked files into pending ones and shows them as a strip of chips. The model keys the
 * records, the delegate paints each chip, and the view turns a click on the close icon, Delete or
 * Backspace into removeRequested with the row number. The view removes nothing itself: a chip goes
 * when setFiles is called with a new list.
 */
#include "pending_files_row.h"

#include "global/widgets/icon_font.h"
#include "global/widgets/theme.h"

#include <QKeyEvent>
#include <QPainter>

namespace pelorin::convo {

namespace {

class PendingFileModel : public global::RecordListModel<PendingFile>
{
public:
    // Rows are told apart by key, not name. fromPicked leaves the key empty, so it has to be
    // filled in before setFiles.
    explicit PendingFileModel(QObject *parent)
        : RecordListModel([](const PendingFile &file) { return file.key; }, parent)
    {}

protected:
    QVariant recordData(const PendingFile &file, int role) const override
    {
        if (role == Qt::DisplayRole)
            return file.name;
        // The close control is only painted, with no widget of its own for a screen reader to
        // reach, so the text names the key instead.
        if (role == Qt::AccessibleTextRole)
            return file.name + QStringLiteral(", press Delete to remove");
        return {};
    }
};

class PendingFileDelegate : public global::PaintedRowDelegate
{
public:
    using PaintedRowDelegate::PaintedRowDelegate;

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        // The extra 8 px are the 4 px inset that paint and mouseReleaseEvent take off each side,
        // which leaves a chip of 200 by 32.
        return QSize(PendingFilesRow::chipWidth + 8, 40);
    }

    void paint(QPainter *painter,
               const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        const auto &colors = global::Theme::colors();
        const QRect chip = option.rect.adjusted(4, 4, -4, -4);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, true);
        const bool focused = option.state & QStyle::State_HasFocus;
        painter->setPen(QPen(focused ? colors.primary : colors.outlineVariant, focused ? 2 : 1));
        painter->setBrush(colors.surfaceContainerLow);
        painter->drawRoundedRect(QRectF(chip).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        const qreal ratio = painter->device()->devicePixelRatioF();
        painter->drawPixmap(
            chip.left() + 8,
            chip.center().y() - 9,
            global::IconFont::pixmap(
                QStringLiteral("file-outline"), colors.onSurfaceVariant, 18, ratio));
        painter->drawPixmap(
            PendingFilesRow::closeRect(chip).topLeft(),
            global::IconFont::pixmap(QStringLiteral("close"), colors.onSurfaceVariant, 18, ratio));
        painter->restore();
        // The name starts after the file icon and ends before the close icon. In a 200 px chip it
        // gets 138 px, up to left + 169, and the close icon starts at left + 173.
        const QRect text(chip.left() + 32, chip.top(), chip.width() - 32 - 30, chip.height());
        drawElidedText(painter,
                       text,
                       index.data(Qt::DisplayRole).toString(),
                       global::Theme::font(10),
                       colors.onSurface);
    }
};

} // namespace

global::FilePickOptions PendingFile::pickOptions()
{
    return {.title = QStringLiteral("Attach files"),
            .several = true,
            .maxBytes = qint64(1024) * 1024 * 1024,
            .allowEmpty = true};
}

QList<PendingFile> PendingFile::fromPicked(const QList<global::PickedFile> &picked)
{
    QList<PendingFile> files;
    files.reserve(picked.size());
    // Without content the size is 0, whatever the picker reported. An empty file that was read
    // still has content, so it stays distinct from a failed one.
    for (const global::PickedFile &file : picked)
        files.append(PendingFile{QString(), file.name, file.content ? file.size : 0, file.content});
    return files;
}

PendingFilesRow::PendingFilesRow(QWidget *parent)
    : QListView(parent)
    , m_model(new PendingFileModel(this))
{
    setObjectName(QStringLiteral("pendingFiles"));
    setAccessibleName(QStringLiteral("Files to send"));
    setModel(m_model);
    setItemDelegate(new PendingFileDelegate(this));
    setFlow(QListView::LeftToRight);
    setWrapping(false);
    // Holds because sizeHint gives the same size for any row; a size that depended on the name
    // would break it.
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFrameShape(QFrame::NoFrame);
    setFixedHeight(52);
}

void PendingFilesRow::setFiles(const QList<PendingFile> &files)
{
    m_model->setRecords(files);
}

QRect PendingFilesRow::closeRect(const QRect &chip)
{
    // For a chip at (4, 4) of 200 by 32, right() is 203 and the centre is at y 19, so the icon
    // covers x 177 to 194 and y 10 to 27.
    return QRect(chip.right() - 26, chip.center().y() - 9, 18, 18);
}

void PendingFilesRow::mouseReleaseEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid()) {
        // Must be the same inset as in paint, or the clickable area drifts from the drawn icon.
        const QRect chip = visualRect(index).adjusted(4, 4, -4, -4);
        // The target reaches 4 px beyond the icon on each side, 26 by 26 in all. A hit skips the
        // base class, so the view emits no clicked signal for it.
        if (closeRect(chip).adjusted(-4, -4, 4, 4).contains(event->position().toPoint())) {
            emit removeRequested(index.row());
            return;
        }
    }
    QListView::mouseReleaseEvent(event);
}

void PendingFilesRow::keyPressEvent(QKeyEvent *event)
{
    // Selection is off, but the view still keeps a current index that the arrow keys move, so
    // removal goes by that.
    if ((event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace)
        && currentIndex().isValid()) {
        emit removeRequested(currentIndex().row());
        return;
    }
    QListView::keyPressEvent(event);
}

} // namespace pelorin::convo
