#include "rich_text_view.h"

#include "platform/delta/delta_document.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextDocument>

#include <cmath>

namespace pelorin::global {

RichTextView::RichTextView(const QString &stored, QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    setStored(stored);
}

RichTextView::~RichTextView() = default;

std::unique_ptr<QTextDocument> RichTextView::makeDocument(const QString &stored, const QFont &font)
{
    auto document = std::make_unique<QTextDocument>();
    document->setDefaultFont(font);
    document->setDocumentMargin(0);
    document->setUndoRedoEnabled(false);
    platform::DeltaDocument::load(stored, document.get());
    return document;
}

void RichTextView::setStored(const QString &stored)
{
    m_document = makeDocument(stored, font());
    setAccessibleName(plainText());
    updateGeometry();
    update();
}

QString RichTextView::plainText() const
{
    return m_document->toPlainText().trimmed();
}

int RichTextView::heightForWidth(int width) const
{
    m_document->setTextWidth(width);
    return int(std::ceil(m_document->size().height()));
}

QSize RichTextView::sizeHint() const
{
    const int width = std::max(this->width(), 200);
    return {width, heightForWidth(width)};
}

void RichTextView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    m_document->setTextWidth(width());
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    m_document->documentLayout()->draw(&painter, context);
}

} // namespace pelorin::global
