#pragma once

#include <QString>
#include <QWidget>

#include <memory>

class QTextDocument;

namespace pelorin::global {

/// Shows a stored rich text read-only (a delta's JSON text, else plain text): it takes no
/// focus and no pointer input, opens no link and loads no resource. Its height follows the
/// text for its width.
class RichTextView : public QWidget
{
    Q_OBJECT

public:
    explicit RichTextView(const QString &stored = {}, QWidget *parent = nullptr);
    ~RichTextView() override;

    /// Shows another stored rich text.
    void setStored(const QString &stored);
    /// The shown text without formatting.
    QString plainText() const;
    const QTextDocument *document() const { return m_document.get(); }

    /// Lays out a document of stored text in the given font, for painting it elsewhere (a
    /// painted list row).
    static std::unique_ptr<QTextDocument> makeDocument(const QString &stored, const QFont &font);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::unique_ptr<QTextDocument> m_document;
};

} // namespace pelorin::global
