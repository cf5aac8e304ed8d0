/*
 * Checks a shadow widget that is attached to a card and lives beside it under the same parent. One
 * test follows it as the card moves, hides and is deleted, another compares its stretched painting
 * pixel by pixel with the fully drawn layers, and the last moves a parentless card into a page.
 */
#include "global/widgets/card_shadow.h"

#include <QApplication>
#include <QFrame>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

using pelorin::global::CardShadow;

class CardShadowTest : public QObject
{
    Q_OBJECT

private slots:
    void followsTheCardUnderneath()
    {
        QWidget page;
        page.resize(400, 300);
        auto *card = new QFrame(&page);
        // Attached before the card gets its geometry, so the shadow has to pick up the later move
        // and resize by itself.
        CardShadow *shadow = CardShadow::attach(card, 10, QPoint(0, 4), QColor(0, 0, 0, 90), 8);
        card->setGeometry(50, 40, 200, 100);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));

        QCOMPARE(shadow->parentWidget(), &page);
        // The card's rectangle (50, 40, 200, 100) grown by the blur of 10 on each side is (40, 30,
        // 220, 120); the offset of 4 then moves it down to y 34.
        QCOMPARE(shadow->geometry(), QRect(40, 34, 220, 120));
        QVERIFY(shadow->isVisible());
        QVERIFY(shadow->testAttribute(Qt::WA_TransparentForMouseEvents));
        // Below the card, so the card paints over it.
        QVERIFY(page.children().indexOf(shadow) < page.children().indexOf(card));

        card->hide();
        QVERIFY(!shadow->isVisible());
        // The page owns the shadow and outlives the card, so the shadow has to be removed
        // separately. The retry leaves time for a deletion that runs from the event loop.
        delete card;
        QTRY_VERIFY(page.findChildren<CardShadow *>().isEmpty());
    }

    void stretchedPictureMatchesTheLayers_data()
    {
        QTest::addColumn<int>("blur");
        QTest::addColumn<int>("corner");
        QTest::addColumn<QSize>("cardSize");
        QTest::addColumn<qreal>("ratio");
        // Largest difference of alpha allowed: none in whole device pixels; a fractional
        // density splits pixels between the stretched parts.
        QTest::addColumn<int>("tolerance");
        QTest::newRow("sign-in card") << 18 << 20 << QSize(460, 520) << 1.0 << 0;
        QTest::newRow("square corners") << 8 << 0 << QSize(300, 40) << 1.0 << 0;
        QTest::newRow("high density") << 8 << 16 << QSize(200, 120) << 2.0 << 0;
        QTest::newRow("fractional density") << 18 << 20 << QSize(460, 520) << 1.5 << 4;
        // Two corners of radius 8 take 16 pixels, more than the card's width of 10.
        QTest::newRow("smaller than the patch") << 10 << 8 << QSize(10, 200) << 1.0 << 0;
    }

    void stretchedPictureMatchesTheLayers()
    {
        QFETCH(int, blur);
        QFETCH(int, corner);
        QFETCH(QSize, cardSize);
        QFETCH(qreal, ratio);
        QFETCH(int, tolerance);
        QFrame card;
        CardShadow *shadow =
            CardShadow::attach(&card, blur, QPoint(), QColor(0, 10, 40, 90), corner);
        // The picture includes the blur on both sides: a 460 by 520 card with blur 18 needs 496 by
        // 556, which at ratio 1.5 becomes 744 by 834 device pixels.
        const QSize size = cardSize + QSize(2 * blur, 2 * blur);
        QImage stretched(size * ratio, QImage::Format_ARGB32_Premultiplied);
        stretched.setDevicePixelRatio(ratio);
        stretched.fill(Qt::transparent);
        {
            // The painter lives in its own block so that it has finished with the image before the
            // pixels are read.
            QPainter painter(&stretched);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            shadow->paint(painter, cardSize, ratio);
        }
        const QImage drawn = shadow->layers(size, ratio).toImage();
        // The loops below take their bounds from drawn but index both images, so the sizes must
        // match first.
        QCOMPARE(stretched.size(), drawn.size());
        int worst = 0;
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x) {
                worst = std::max(
                    worst, std::abs(qAlpha(stretched.pixel(x, y)) - qAlpha(drawn.pixel(x, y))));
            }
        }
        QVERIFY2(worst <= tolerance, qPrintable(QString::number(worst)));
    }

    void aCardWithoutParentGetsNoWindowOfItsOwn()
    {
        QFrame card;
        CardShadow *shadow = CardShadow::attach(&card, 10, QPoint(), QColor(0, 0, 0, 90), 8);
        QVERIFY(!shadow->isWindow());

        QWidget page;
        auto *layout = new QVBoxLayout(&page);
        layout->addWidget(&card);
        QCOMPARE(shadow->parentWidget(), &page);
        layout->removeWidget(&card);
        // The card is on the stack and is declared before the page, so the page is destroyed
        // first. Still its child, the card would be deleted by the page and then destroyed again
        // at the end of the scope.
        card.setParent(nullptr);
    }
};

QTEST_MAIN(CardShadowTest)
#include "card_shadow_test.moc"
