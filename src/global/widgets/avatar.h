#pragma once

#include "image_loader.h"

#include <QImage>
#include <QPointer>
#include <QUrl>
#include <QWidget>

class QPainter;

namespace pelorin::global {

/// A round picture of a person or a Corvale at a fixed size: the picture when there is one,
/// else initials on a colour derived from the name, else a person glyph.
class Avatar : public QWidget
{
    Q_OBJECT

public:
    explicit Avatar(int diameter = 40, QWidget *parent = nullptr);

    /// Changes the fixed size.
    void setDiameter(int diameter);
    /// The fixed size.
    int diameter() const { return m_diameter; }

    /// Uses the initials of name on the colour derived from it; sets the accessible name.
    void setName(const QString &name);
    /// Uses the given initials on the given background (text in white or black by contrast).
    void setInitials(const QString &initials, const QColor &background);
    /// The initials drawn when there is no picture.
    QString initials() const { return m_initials; }

    /// Loads the picture at url through the image loader; initials stay until it arrives and
    /// when it fails. An empty or refused address just clears the picture.
    void setImageUrl(const QUrl &url);
    /// Shows the picture decoded from bytes (for example a freshly picked file).
    void setImageBytes(const QByteArray &bytes);
    /// Shows the given picture; a null image clears it.
    void setImage(const QImage &image);
    /// True when a picture is shown.
    bool hasImage() const { return !m_image.isNull(); }
    /// Uses another loader than ImageLoader::shared() (tests).
    void setImageLoader(ImageLoader *loader) { m_loader = loader; }
    /// The glyph drawn without picture and initials (default "account").
    void setPlaceholderIcon(const QString &iconName);

    /// Up to two upper-case initials of a name: first letters of its first two words, or the
    /// first letter of a single word; empty for an empty name.
    static QString initialsOf(const QString &name);
    /// A stable colour for a name (the same name always gives the same colour).
    static QColor colorFor(const QString &name);

    QSize sizeHint() const override;

public Q_SLOTS:
    /// Acts as a click (a screen reader's press action).
    void click() { Q_EMIT clicked(); }

Q_SIGNALS:
    /// Emitted when a load from setImageUrl() ends; ok tells whether a picture came.
    void imageLoaded(bool ok);
    /// Emitted on a left click.
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    /// With a focus policy set, Enter, Return and Space act as a click.
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void paintFace(QPainter &painter);

    int m_diameter;
    QString m_initials;
    QColor m_background;
    QImage m_image;
    QString m_placeholderIcon = QStringLiteral("account");
    QPointer<ImageLoader> m_loader;
    quint64 m_imageRequest = 0;
};

} // namespace pelorin::global
