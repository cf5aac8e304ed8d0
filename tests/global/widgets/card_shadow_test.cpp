#include "global/widgets/card_shadow.h"

#include <QApplication>
#include <QFrame>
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
        CardShadow *shadow = CardShadow::attach(card, 10, QPoint(0, 4), QColor(0, 0, 0, 90), 8);
        card->setGeometry(50, 40, 200, 100);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));

        QCOMPARE(shadow->parentWidget(), &page);
        QCOMPARE(shadow->geometry(), QRect(40, 34, 220, 120));
        QVERIFY(shadow->isVisible());
        QVERIFY(shadow->testAttribute(Qt::WA_TransparentForMouseEvents));
        // Below the card, so the card paints over it.
        QVERIFY(page.children().indexOf(shadow) < page.children().indexOf(card));

        card->hide();
        QVERIFY(!shadow->isVisible());
        delete card;
        QTRY_VERIFY(page.findChildren<CardShadow *>().isEmpty());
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
        card.setParent(nullptr);
    }
};

QTEST_MAIN(CardShadowTest)
#include "card_shadow_test.moc"
