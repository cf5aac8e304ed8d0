/*
 * Paints stored rich text from a QTextDocument of its own, cut to a beginning when it is long.
 * setStored() rebuilds the document and everything that depends on it. Measuring, painting and
 * placing the button share that document, and each sets the text width first, because another may
 * have left a different one.
 */
#include "rich_text_view.h"

#include "global/widgets/long_text_dialog.h"
#include "global/widgets/theme.h"
#include "platform/delta/delta_document.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPushButton>
#include <QTextDocument>

#include <cmath>

namespace pelorin::global {

namespace {

constexpr int showMoreGap = 4;

} // namespace

RichTextView::RichTextView(const QString &stored, QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    m_showMore = new QPushButton(QStringLiteral("Show more"), this);
    m_showMore->setAccessibleName(QStringLiteral("Show more"));
    Theme::setButtonVariant(m_showMore, Theme::ButtonVariant::Text);
    m_showMore->hide();
    connect(m_showMore, &QPushButton::clicked, this, [this] {
        // m_stored keeps the full text for this, as the document may hold only its beginning.
        LongTextDialog::openOver(
            this, QStringLiteral("Text"), QStringLiteral("Whole text"), wholePlainText(m_stored));
    });
    setStored(stored);
}

// Defined here, where QTextDocument is a complete type, as the unique_ptr needs to delete it.
RichTextView::~RichTextView() = default;

std::unique_ptr<QTextDocument>
RichTextView::makeDocument(const QString &stored, const QFont &font, bool *cut)
{
    auto document = std::make_unique<QTextDocument>();
    document->setDefaultFont(font);
    // With no margin, the document's height is that of the text alone.
    document->setDocumentMargin(0);
    document->setUndoRedoEnabled(false);
    const platform::Delta delta = platform::Delta::load(stored);
    const std::optional<platform::Delta> beginning = delta.beginning(maxShownChars);
    platform::DeltaDocument::write(beginning ? *beginning : delta, document.get());
    if (cut)
        *cut = beginning.has_value();
    return document;
}

QString RichTextView::wholePlainText(const QString &stored)
{
    return platform::Delta::load(stored).plainText().trimmed();
}

void RichTextView::setStored(const QString &stored)
{
    m_stored = stored;
    // Sets m_cut, which the steps below read, so it comes first.
    m_document = makeDocument(stored, font(), &m_cut);
    setAccessibleName(plainText());
    // Input only for "Show more"; the text itself still takes none.
    setAttribute(Qt::WA_TransparentForMouseEvents, !m_cut);
    m_showMore->setVisible(m_cut);
    placeShowMore();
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
    // Rounded up so the last line isn't clipped: 41.2 becomes 42.
    const int text = int(std::ceil(m_document->size().height()));
    return m_cut ? text + showMoreGap + m_showMore->sizeHint().height() : text;
}

QSize RichTextView::sizeHint() const
{
    // A narrower widget, as before its first layout, is measured at 200, or the hint would be
    // needlessly tall.
    const int width = std::max(this->width(), 200);
    return {width, heightForWidth(width)};
}

void RichTextView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    m_document->setTextWidth(width());
    QAbstractTextDocumentLayout::PaintContext context;
    // Draws the text in this widget's colors rather than the application's.
    context.palette = palette();
    m_document->documentLayout()->draw(&painter, context);
}

void RichTextView::resizeEvent(QResizeEvent *)
{
    placeShowMore();
}

// Runs after a new text and after each resize, since the button's place follows the height of the
// wrapped text.
void RichTextView::placeShowMore()
{
    if (!m_cut)
        return;
    m_document->setTextWidth(width());
    const QSize button = m_showMore->sizeHint();
    m_showMore->setGeometry(0,
                            int(std::ceil(m_document->size().height())) + showMoreGap,
                            button.width(),
                            button.height());
}

} // namespace pelorin::global
