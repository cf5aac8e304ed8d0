/*
 * Holds one page and lays messages and bottom sheets over it. The page fills a layout without
 * margins, while the message bar and the sheets stay outside that layout and are fitted again in
 * resizeEvent. Painting can be held back at the start: holders register, and the first frame is
 * drawn once the last of them lets go, or is destroyed, or the time limit runs out. After that,
 * further holds have no effect.
 */
#include "app_frame.h"

#include "bottom_sheet.h"

#include <QBoxLayout>
#include <QLoggingCategory>
#include <QResizeEvent>
#include <QTimer>

namespace pelorin::global {

namespace {
Q_LOGGING_CATEGORY(lcFrame, "pelorin.widgets")
}

AppFrame::AppFrame(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("appFrame"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
}

AppFrame::~AppFrame()
{
    // Holders among the children go after this part of the frame: they must not call back.
    dropFirstFrameHolders();
}

AppFrame *AppFrame::of(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *frame = qobject_cast<AppFrame *>(w))
            return frame;
    }
    return nullptr;
}

void AppFrame::setContent(QWidget *content)
{
    if (m_content == content)
        return;
    if (m_content) {
        // deleteLater keeps the old page alive until control is back in the event loop, so a
        // handler of that page may itself bring about the change.
        m_layout->removeWidget(m_content);
        m_content->deleteLater();
    }
    m_content = content;
    if (content) {
        m_layout->addWidget(content);
        content->show();
        // The message bar and the sheets are siblings of the page; a page added after them would
        // otherwise cover them.
        content->lower();
    }
}

void AppFrame::holdFirstFrame(const QObject *holder, std::chrono::milliseconds limit)
{
    if (m_firstFrame == FirstFrame::Drawn || m_firstFrameHolders.contains(holder))
        return;
    // Only the first holder's limit starts the timer: with 300 ms first and 1000 ms second,
    // painting resumes after about 300 ms even if both still hold.
    if (m_firstFrame == FirstFrame::NotHeld) {
        m_firstFrame = FirstFrame::Held;
        setUpdatesEnabled(false);
        QTimer::singleShot(limit, this, &AppFrame::drawFirstFrame);
    }
    m_firstFrameHolders.append(holder);
    connect(holder, &QObject::destroyed, this, [this, holder] { releaseFirstFrame(holder); });
}

void AppFrame::releaseFirstFrame(const QObject *holder)
{
    if (!m_firstFrameHolders.removeOne(holder))
        return;
    disconnect(holder, &QObject::destroyed, this, nullptr);
    if (m_firstFrameHolders.isEmpty())
        drawFirstFrame();
}

void AppFrame::drawFirstFrame()
{
    // The last release and the timer both lead here; whichever comes second finds the state
    // changed and does nothing.
    if (m_firstFrame != FirstFrame::Held)
        return;
    m_firstFrame = FirstFrame::Drawn;
    dropFirstFrameHolders();
    setUpdatesEnabled(true);
}

void AppFrame::dropFirstFrameHolders()
{
    for (const QObject *holder : std::as_const(m_firstFrameHolders))
        disconnect(holder, &QObject::destroyed, this, nullptr);
    m_firstFrameHolders.clear();
}

void AppFrame::setTitle(const QString &title)
{
    m_title = title;
    if (isWindow())
        setWindowTitle(title);
}

quint64 AppFrame::showMessage(const QString &text, MessageKind kind)
{
    if (!m_messageBar)
        m_messageBar = new MessageBar(this);
    m_messageBar->showMessage(text, kind, messageDuration);
    // Counted and copied before the signal goes out: if a slot shows another message in reply,
    // this call still returns its own number.
    const quint64 number = ++m_messageNumber;
    Q_EMIT messageShown(text, kind);
    return number;
}

AppFrame::ShownMessage AppFrame::showMessage(QWidget *from, const QString &text, MessageKind kind)
{
    if (AppFrame *frame = of(from))
        return {frame, frame->showMessage(text, kind)};
    qCWarning(lcFrame) << "No application frame to show a message in";
    return {};
}

void AppFrame::dismissMessage(quint64 number)
{
    // Only the newest message can be dismissed: after messages 4 and 5, a late call with 4 leaves
    // 5 on show.
    if (number != 0 && number == m_messageNumber && m_messageBar && !m_messageBar->isHidden())
        m_messageBar->dismiss();
}

void AppFrame::dismissMessage(const ShownMessage &shown)
{
    if (shown.frame)
        shown.frame->dismissMessage(shown.number);
}

QString AppFrame::currentMessage() const
{
    if (!m_messageBar || m_messageBar->isHidden())
        return {};
    return m_messageBar->text();
}

BottomSheet *AppFrame::showBottomSheet(QWidget *content, const QObject *origin)
{
    // A sheet dims the whole window, top bar included, as every dialog does.
    if (auto *whole = qobject_cast<AppFrame *>(window()); whole && whole != this)
        return whole->showBottomSheet(content, origin);
    auto *sheet = new BottomSheet(content, this);
    // A sheet belongs to the page it was opened from: leaving the page closes it.
    if (origin)
        connect(origin, &QObject::destroyed, sheet, &BottomSheet::dismiss);
    sheet->open();
    // Messages stay readable above the sheet's dimming.
    if (m_messageBar && m_messageBar->isVisible()) {
        m_messageBar->reposition();
        m_messageBar->raise();
    }
    return sheet;
}

void AppFrame::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const auto sheets = findChildren<BottomSheet *>(Qt::FindDirectChildrenOnly);
    for (BottomSheet *sheet : sheets)
        sheet->setGeometry(rect());
    if (m_messageBar && m_messageBar->isVisible())
        m_messageBar->reposition();
}

} // namespace pelorin::global
