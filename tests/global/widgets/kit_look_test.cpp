// The kit's one drop-down look and one password dot: a picker painted by hand matches a combo box,
// and the check the layout check runs on every screen names a drop-down or password field that
// a screen styles itself.
#include "global/widgets/drop_down_look.h"
#include "global/widgets/kit_style.h"
#include "global/widgets/theme.h"
#include "tests/support/kit_look_check.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

using namespace pelorin::global;
using pelorin::testing::kitLookFaults;

namespace {

enum class Styling { Kit, OwnSheet, ScreenSheet, Frameless, KitPassword, OwnDot };

// The bounding box of the pixels darker than the box's fill in the given columns.
QRect inkIn(const QImage &image, int fromX, int toX)
{
    QRect ink;
    for (int y = 3; y < image.height() - 3; ++y) {
        for (int x = fromX; x < toX; ++x) {
            if (qGray(image.pixel(x, y)) < 160)
                ink |= QRect(x, y, 1, 1);
        }
    }
    return ink;
}

} // namespace

Q_DECLARE_METATYPE(Styling)

class KitLookTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Theme::apply(qobject_cast<QApplication *>(QCoreApplication::instance()));
    }

    void screenStylingIsNamed_data()
    {
        QTest::addColumn<Styling>("styling");
        QTest::addColumn<QString>("fault");
        QTest::newRow("kit drop-down") << Styling::Kit << QString();
        QTest::newRow("drop-down sheet") << Styling::OwnSheet << QStringLiteral("of its own");
        QTest::newRow("screen's sheet") << Styling::ScreenSheet << QStringLiteral("of its own");
        QTest::newRow("frameless") << Styling::Frameless << QStringLiteral("without its frame");
        QTest::newRow("kit password") << Styling::KitPassword << QString();
        QTest::newRow("own dot") << Styling::OwnDot << QStringLiteral("dot of its own");
    }
    void screenStylingIsNamed()
    {
        QFETCH(Styling, styling);
        QFETCH(QString, fault);
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *screen = new QWidget(&window);
        layout->addWidget(screen);
        auto *column = new QVBoxLayout(screen);
        auto *box = new QComboBox(screen);
        box->addItem(QStringLiteral("Member"));
        column->addWidget(box);
        auto *field = new QLineEdit(QStringLiteral("secret"), screen);
        field->setEchoMode(QLineEdit::Password);
        column->addWidget(field);
        switch (styling) {
        case Styling::OwnSheet:
            box->setStyleSheet(QStringLiteral("QComboBox { border-radius: 2px; }"));
            break;
        case Styling::ScreenSheet:
            screen->setStyleSheet(QStringLiteral("QComboBox { padding: 12px; }"));
            break;
        case Styling::Frameless:
            box->setFrame(false);
            break;
        case Styling::OwnDot:
            field->setStyleSheet(
                QStringLiteral("QLineEdit { lineedit-password-character: 9679; }"));
            break;
        case Styling::Kit:
        case Styling::KitPassword:
            break;
        }
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QStringList faults = kitLookFaults(&window);
        if (fault.isEmpty()) {
            QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        } else {
            QVERIFY2(faults.join(QLatin1Char('\n')).contains(fault),
                     qPrintable(faults.join(QLatin1Char('\n'))));
        }
    }

    // One dot for every password field: the "•" at the field's text size, not Fusion's circle.
    void passwordFieldsShowTheKitsDot()
    {
        QLineEdit field(QStringLiteral("abc"));
        field.setEchoMode(QLineEdit::Password);
        field.show();
        QVERIFY(QTest::qWaitForWindowExposed(&field));
        QCOMPARE(field.displayText(), QString(3, QChar(KitStyle::passwordCharacter)));
        QCOMPARE(field.style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, &field),
                 int(KitStyle::passwordCharacter));
    }

    // A picker painted by hand in a list row and a combo box beside it: same outline, same
    // inset of the value, same arrow in the same place.
    void paintedPickerMatchesTheComboBox()
    {
        QWidget window;
        window.resize(300, 80);
        auto *box = new QComboBox(&window);
        box->addItem(QStringLiteral("Moderator"));
        box->setGeometry(10, 10, 160, 36);
        // Unfocused, as the painted picker is drawn here.
        box->setFocusPolicy(Qt::NoFocus);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QImage combo = box->grab().toImage().convertToFormat(QImage::Format_RGB32);

        QImage painted(combo.size(), QImage::Format_RGB32);
        painted.setDevicePixelRatio(combo.devicePixelRatio());
        painted.fill(Theme::colors().surface);
        {
            QPainter painter(&painted);
            DropDownLook::paint(&painter, box->rect(), box->currentText(), box->font());
        }
        const int middle = combo.height() / 2;
        // The outline and the fill beside it.
        QCOMPARE(QColor(painted.pixel(0, middle)), QColor(combo.pixel(0, middle)));
        QCOMPARE(QColor(painted.pixel(4, middle)), QColor(combo.pixel(4, middle)));
        QCOMPARE(QColor(painted.pixel(combo.width() / 2, 0)),
                 QColor(combo.pixel(combo.width() / 2, 0)));
        // The value's text and the arrow, within a pixel.
        const int arrowFrom = combo.width() - DropDownLook::arrowRoom - 4;
        const QRect comboText = inkIn(combo, 2, arrowFrom);
        const QRect paintedText = inkIn(painted, 2, arrowFrom);
        QVERIFY(!comboText.isEmpty());
        QVERIFY2(qAbs(comboText.left() - paintedText.left()) <= 1,
                 qPrintable(QStringLiteral("text at %1, painted at %2")
                                .arg(comboText.left())
                                .arg(paintedText.left())));
        const QRect comboArrow = inkIn(combo, arrowFrom, combo.width() - 3);
        const QRect paintedArrow = inkIn(painted, arrowFrom, combo.width() - 3);
        QVERIFY(!comboArrow.isEmpty());
        QVERIFY2((comboArrow.center() - paintedArrow.center()).manhattanLength() <= 2,
                 qPrintable(QStringLiteral("arrow at %1,%2, painted at %3,%4")
                                .arg(comboArrow.center().x())
                                .arg(comboArrow.center().y())
                                .arg(paintedArrow.center().x())
                                .arg(paintedArrow.center().y())));
        QVERIFY(qAbs(comboArrow.width() - paintedArrow.width()) <= 2);
    }
};

QTEST_MAIN(KitLookTest)
#include "kit_look_test.moc"
