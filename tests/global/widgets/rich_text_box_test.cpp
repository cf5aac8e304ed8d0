/*
 * Drives the editable rich text box and its read-only view as a user would, with key presses,
 * clicks and a paste, then checks what comes out. For the box the result is its delta JSON,
 * compared as bytes in most tests; for the view it is the plain text, the cut and the dialog with
 * the whole text. Each test builds its own widgets and the class has no fields, so the tests don't
 * depend on their order. Where a pop-up or dialog may appear or vanish late, the checks retry
 * until they hold or time out.
 */
#include "global/widgets/rich_text_box.h"

#include "global/widgets/long_text_dialog.h"
#include "global/widgets/rich_text_toolbar.h"
#include "global/widgets/rich_text_view.h"
#include "platform/delta/delta.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>

using pelorin::global::LongTextDialog;
using pelorin::global::RichTextBox;
using pelorin::global::RichTextView;
using pelorin::platform::Delta;

class RichTextBoxTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startsWithTheEmptyDocument()
    {
        // The last argument is the editor's height in pixels, which must hold before the box is
        // shown.
        RichTextBox box(QStringLiteral("Description"), QStringLiteral("text"), 120);
        QCOMPARE(box.deltaJson(), Delta::emptyDocumentJson());
        QCOMPARE(box.editor()->height(), 120);
    }

    void toolbarWritesDeltaAttributes()
    {
        RichTextBox box(QStringLiteral("Description"), QStringLiteral("text"), 120);
        box.show();
        QTest::keyClicks(box.editor(), QStringLiteral("Plan"));
        // The selection stays in place through all four button clicks below, so the second pair
        // acts on the same text as the first.
        box.editor()->selectAll();
        box.toolbar()->button(QStringLiteral("Bold"))->click();
        box.toolbar()->button(QStringLiteral("Heading 2"))->click();
        // Bold belongs to the run of letters, but a heading belongs to the line and so sits on its
        // newline. That splits the document into two inserts.
        QCOMPARE(box.deltaJson(),
                 QByteArray("[{\"insert\":\"Plan\",\"attributes\":{\"bold\":true}},"
                            "{\"insert\":\"\\n\",\"attributes\":{\"header\":2}}]"));
        QVERIFY(box.toolbar()->button(QStringLiteral("Bold"))->isChecked());
        // A second click on each button takes its format off. With no attributes left to tell them
        // apart, the letters and the newline join into one insert.
        box.toolbar()->button(QStringLiteral("Bold"))->click();
        box.toolbar()->button(QStringLiteral("Heading 2"))->click();
        QCOMPARE(box.deltaJson(), QByteArray("[{\"insert\":\"Plan\\n\"}]"));
    }

    // The link pop-up opened from a toolbar near the window's right or bottom edge stays
    // whole inside the window, and Enter in it sets the link.
    void linkPopupStaysInsideTheWindow_data()
    {
        QTest::addColumn<bool>("atRight");
        QTest::addColumn<bool>("atBottom");
        QTest::newRow("right") << true << false;
        QTest::newRow("bottom") << false << true;
        QTest::newRow("corner") << true << true;
    }

    void linkPopupStaysInsideTheWindow()
    {
        QFETCH(bool, atRight);
        QFETCH(bool, atBottom);
        QWidget window;
        window.resize(800, 600);
        auto *box = new RichTextBox(QStringLiteral("Description"), QStringLiteral("text"), 40);
        // The window is on the stack and deletes the box as its child, so the test must not delete
        // it.
        box->setParent(&window);
        const QSize size(260, box->sizeHint().height());
        // With atRight the left edge is 800 - 260 = 540, so the box touches the window's right
        // edge; otherwise it starts 20 pixels in.
        box->setGeometry(atRight ? window.width() - size.width() : 20,
                         atBottom ? window.height() - size.height() : 20,
                         size.width(),
                         size.height());
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::keyClicks(box->editor(), QStringLiteral("Plan"));
        box->editor()->selectAll();
        QToolButton *link = box->toolbar()->button(QStringLiteral("Link"));
        QVERIFY(link && link->isVisible());
        QTest::mouseClick(link, Qt::LeftButton);
        QMenu *popup = nullptr;
        // The assignment inside the condition is meant: each retry fetches the active pop-up
        // again, and the cast gives null until that is a menu.
        QTRY_VERIFY((popup = qobject_cast<QMenu *>(QApplication::activePopupWidget())));
        QCOMPARE(popup->accessibleName(), QStringLiteral("Link"));
        // A pop-up's geometry is in screen coordinates, so the window's area is mapped to the
        // screen before the two are compared.
        const QRect inside(window.mapToGlobal(QPoint(0, 0)), window.size());
        QTRY_VERIFY2(inside.contains(popup->geometry()),
                     qPrintable(QStringLiteral("%1,%2 %3x%4")
                                    .arg(popup->x())
                                    .arg(popup->y())
                                    .arg(popup->width())
                                    .arg(popup->height())));
        auto *address = popup->findChild<QLineEdit *>();
        QVERIFY(address);
        // The test never clicks the field: the pop-up itself has to give it the focus.
        QTRY_VERIFY(address->hasFocus());
        QTest::keyClicks(address, QStringLiteral("https://pelorin.app"));
        QTest::keyClick(address, Qt::Key_Return);
        QTRY_VERIFY(!QApplication::activePopupWidget());
        QVERIFY(box->deltaJson().contains("https://pelorin.app"));
    }

    void pastedMarkupStaysText()
    {
        RichTextBox box(QStringLiteral("Description"), QStringLiteral("text"), 120);
        auto *data = new QMimeData;
        // The clipboard offers the same content as HTML and as text. Neither the bold nor the
        // image may reach the delta.
        data->setHtml(QStringLiteral("<b>loud</b><img src=\"http://x/y.png\">"));
        data->setText(QStringLiteral("loud"));
        // The clipboard takes ownership of the data.
        QGuiApplication::clipboard()->setMimeData(data);
        box.editor()->paste();
        QCOMPARE(box.deltaJson(), QByteArray("[{\"insert\":\"loud\\n\"}]"));
    }

    void loadKeepsWhatTheBoxCannotShow()
    {
        RichTextBox box(QStringLiteral("Description"), QStringLiteral("text"), 120);
        // Holds an embedded object and a size attribute, which must come back byte for byte, key
        // order included.
        const QByteArray stored("[{\"insert\":{\"mention\":\"ann\"}},{\"insert\":\"hi\","
                                "\"attributes\":{\"size\":\"huge\"}},{\"insert\":\"\\n\"}]");
        box.load(QString::fromUtf8(stored));
        QCOMPARE(box.deltaJson(), stored);
        // Clearing must also drop the content that was only kept, or the old mention would come
        // back here.
        box.clear();
        QCOMPARE(box.deltaJson(), Delta::emptyDocumentJson());
    }

    void pressOnACheckBoxTicksIt()
    {
        RichTextBox box(QStringLiteral("Description"), QStringLiteral("text"), 120);
        box.resize(400, 240);
        box.show();
        box.load(QStringLiteral("[{\"insert\":\"Buy milk\"},"
                                "{\"insert\":\"\\n\",\"attributes\":{\"list\":\"unchecked\"}}]"));
        QTextCursor start(box.editor()->document());
        // The caret's rectangle at position 0 marks where the text begins, in viewport
        // coordinates. The viewport is also what receives the clicks.
        const QRect first = box.editor()->cursorRect(start);
        // Eight pixels left of the text falls on the check box, level with the middle of the line.
        QTest::mouseClick(box.editor()->viewport(),
                          Qt::LeftButton,
                          {},
                          QPoint(first.left() - 8, first.center().y()));
        QCOMPARE(box.deltaJson(),
                 QByteArray("[{\"insert\":\"Buy milk\"},"
                            "{\"insert\":\"\\n\",\"attributes\":{\"list\":\"checked\"}}]"));
        // A press on the text only places the cursor.
        QTest::mouseClick(box.editor()->viewport(),
                          Qt::LeftButton,
                          {},
                          QPoint(first.left() + 20, first.center().y()));
        // The quotes in the pattern matter: "unchecked" has no quote right before "checked", so an
        // unticked item would fail.
        QVERIFY(box.deltaJson().contains("\"checked\""));
    }

    void viewIsReadOnlyText_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("plainText");
        // The link's words stay, its address doesn't show, and the closing newline is left out of
        // the plain text.
        QTest::newRow("delta") << "[{\"insert\":\"Hi \"},{\"insert\":\"there\","
                                  "\"attributes\":{\"link\":\"https://a.b\"}},{\"insert\":\"\\n\"}]"
                               << "Hi there";
        QTest::newRow("plain") << "<i>not html</i>"
                               << "<i>not html</i>";
        // Valid JSON, but its items are numbers and not inserts, so it's shown as it was stored.
        QTest::newRow("malformedList") << "[1,2]"
                                       << "[1,2]";
    }
    void viewIsReadOnlyText()
    {
        QFETCH(QString, stored);
        QFETCH(QString, plainText);
        RichTextView view(stored);
        QCOMPARE(view.plainText(), plainText);
        QCOMPARE(view.accessibleName(), plainText);
        QCOMPARE(view.focusPolicy(), Qt::NoFocus);
        QVERIFY(view.testAttribute(Qt::WA_TransparentForMouseEvents));
        QVERIFY(view.heightForWidth(300) > 0);
    }

    void longWordIsCutWithShowMore()
    {
        // A megabyte without a break, stored as a delta with a bold start.
        const QString word(1024 * 1024, QLatin1Char('w'));
        // The doubled backslash leaves the two characters \n in the string, which JSON reads as a
        // newline.
        const QString stored = "[{\"insert\":\"Bold \",\"attributes\":{\"bold\":true}},"
                               "{\"insert\":\""
                               + word + "\\n\"}]";
        QWidget window;
        window.resize(600, 400);
        auto *view = new RichTextView(stored, &window);
        // No layout manages the view, so its height for a width of 560 is asked for and set by
        // hand.
        view->setGeometry(0, 0, 560, view->heightForWidth(560));
        window.show();
        QVERIFY(view->isCut());
        // The extra character is the ellipsis, U+2026, that ends the cut text.
        QCOMPARE(view->plainText().size(), RichTextView::maxShownChars + 1);
        QVERIFY(view->plainText().startsWith(QStringLiteral("Bold www")));
        QVERIFY(view->plainText().endsWith(QChar(0x2026)));
        QVERIFY(view->accessibleName().size() <= RichTextView::maxShownChars + 1);
        QPushButton *more = view->showMoreButton();
        QTRY_VERIFY(more->isVisible());
        QTest::mouseClick(more, Qt::LeftButton);
        LongTextDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = window.findChild<LongTextDialog *>()));
        // The dialog must hold all 5 + 1,048,576 characters. Newlines are removed first, so line
        // ends in the dialog don't count.
        QCOMPARE(dialog->view()->toPlainText().remove(QLatin1Char('\n')), "Bold " + word);
        // Drawn in the window, over the whole of it, not as a window of its own.
        QVERIFY(!dialog->isWindow());
        QCOMPARE(dialog->geometry(), window.rect());
        QTest::mouseClick(dialog->doneButton(), Qt::LeftButton);
        // Hidden children are found too, so this passes only once the dialog is deleted or has
        // left the window.
        QTRY_VERIFY(!window.findChild<LongTextDialog *>());
        // A short text is not cut and shows no button.
        view->setStored(QStringLiteral("short"));
        QVERIFY(!view->isCut());
        QVERIFY(!more->isVisible());
        // Replacing a cut text has to leave the view letting the mouse through, just as a fresh
        // one does.
        QVERIFY(view->testAttribute(Qt::WA_TransparentForMouseEvents));
    }
};

// Creates the application object the widgets need and runs the private slots, feeding each test
// the rows of the slot with the same name plus _data.
QTEST_MAIN(RichTextBoxTest)
#include "rich_text_box_test.moc"
