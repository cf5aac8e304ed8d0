#pragma once

#include <QString>
#include <QWidget>

#include <memory>

class QPushButton;
class QTextDocument;

namespace pelorin::global {

/// Shows a stored rich text read-only (a delta's JSON text, else plain text): it takes no
/// focus and no pointer input, opens no link and loads no resource. Its height follows the
/// text for its width. A text longer than maxShownChars shows its beginning and "Show more",
/// which opens the whole text as plain text in a dialog.
class RichTextView : public QWidget
{
    Q_OBJECT

public:
    /// Longer texts are cut: laying out a long unbroken word costs about the square of its
    /// length.
    static constexpr qsizetype maxShownChars = 4000;

    explicit RichTextView(const QString &stored = {}, QWidget *parent = nullptr);
    ~RichTextView() override;

    /// Shows another stored rich text.
    void setStored(const QString &stored);
    /// The shown text without formatting.
    QString plainText() const;
    const QTextDocument *document() const { return m_document.get(); }
    /// Whether only the beginning is shown.
    bool isCut() const { return m_cut; }
    /// "Show more", shown when the text is cut.
    QPushButton *showMoreButton() const { return m_showMore; }

    /// Lays out a document of stored text in the given font, for painting it elsewhere (a
    /// painted list row): at most maxShownChars of it, then "…" (cut tells).
    static std::unique_ptr<QTextDocument>
    makeDocument(const QString &stored, const QFont &font, bool *cut = nullptr);
    /// The whole stored text without formatting, for "Show more".
    static QString wholePlainText(const QString &stored);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeShowMore();

    std::unique_ptr<QTextDocument> m_document;
    QString m_stored;
    bool m_cut = false;
    QPushButton *m_showMore = nullptr;
};

} // namespace pelorin::global
