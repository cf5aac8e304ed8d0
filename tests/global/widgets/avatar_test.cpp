/*
 * Checks the avatar widget in its two states, initials taken from a name and a decoded picture.
 * The static helpers are compared directly with expected values; the other tests feed a widget a
 * name, bytes or an address and read the result back through its getters. Input that gives no
 * picture must leave the avatar on its initials.
 */
#include "global/widgets/avatar.h"

#include <QBuffer>
#include <QSignalSpy>
#include <QTest>

using pelorin::global::Avatar;

class AvatarTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initialsOfName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("twoWords") << QStringLiteral("Ada Lovelace") << QStringLiteral("AL");
        QTest::newRow("threeWords") << QStringLiteral("jean luc picard") << QStringLiteral("JL");
        // Spaces around the name must not count as words, and one word gives one letter rather
        // than two.
        QTest::newRow("oneWord") << QStringLiteral("  ada  ") << QStringLiteral("A");
        // The capital É requires Unicode upper-casing; an ASCII-only conversion would leave é as
        // it is.
        QTest::newRow("accented") << QStringLiteral("émile zola") << QStringLiteral("ÉZ");
        QTest::newRow("extraSpaces") << QStringLiteral("Grace   Hopper") << QStringLiteral("GH");
        QTest::newRow("empty") << QString() << QString();
    }

    void initialsOfName()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QCOMPARE(Avatar::initialsOf(name), expected);
    }

    void colourFollowsName()
    {
        // The two spellings differ in case and in a trailing space, so the colour has to come from
        // a normalised name.
        QCOMPARE(Avatar::colorFor(QStringLiteral("Ada Lovelace")),
                 Avatar::colorFor(QStringLiteral("ada lovelace ")));
        QVERIFY(Avatar::colorFor(QStringLiteral("Ada")) != Avatar::colorFor(QStringLiteral("Bob")));
    }

    void setNameShowsInitials()
    {
        Avatar avatar(32);
        avatar.setName(QStringLiteral("Ada Lovelace"));
        QCOMPARE(avatar.initials(), QStringLiteral("AL"));
        QCOMPARE(avatar.accessibleName(), QStringLiteral("Ada Lovelace"));
        QCOMPARE(avatar.size(), QSize(32, 32));
        QVERIFY(!avatar.hasImage());
    }

    void imageFromBytes()
    {
        QImage image(8, 8, QImage::Format_ARGB32);
        image.fill(Qt::red);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");

        Avatar avatar;
        avatar.setImageBytes(png);
        QVERIFY(avatar.hasImage());
        // Bytes that do not decode must also drop the picture set before, so hasImage() goes from
        // true back to false.
        avatar.setImageBytes("not a picture");
        QVERIFY(!avatar.hasImage());
    }

    void refusedAddressKeepsInitials()
    {
        Avatar avatar;
        avatar.setName(QStringLiteral("Bo"));
        // The spy has to exist before setImageUrl(), because the count is read straight after the
        // call with no wait: a refusal is reported synchronously, with false as the signal's
        // argument.
        QSignalSpy loaded(&avatar, &Avatar::imageLoaded);
        avatar.setImageUrl(QUrl(QStringLiteral("file:///etc/passwd")));
        QCOMPARE(loaded.count(), 1);
        QCOMPARE(loaded.first().first().toBool(), false);
        QVERIFY(!avatar.hasImage());
        QCOMPARE(avatar.initials(), QStringLiteral("B"));
    }
};

QTEST_MAIN(AvatarTest)
#include "avatar_test.moc"
