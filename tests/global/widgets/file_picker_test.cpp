/*
 * Runs the file picker against Qt's own file dialog with real files in temporary folders. Each
 * test starts a pick, which leaves a task pending while its dialog is open, then answers or
 * cancels that dialog and waits for the task's result. The dialog is found as a child of the
 * parent widget, so a test keeps one parent for one pick.
 */
#include "global/widgets/file_picker.h"

#include "tests/support/wait_for_task.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using pelorin::global::FilePicker;
using pelorin::global::FilePickOptions;
using pelorin::global::PickedFile;

namespace {

/// Chooses path in the shown file dialog and clicks its Open (or Choose) button.
bool answer(QWidget &parent, const QString &path)
{
    // Guarded because the dialog may be deleted once it is answered; the last wait takes deleted
    // and hidden alike as closed.
    QPointer<QFileDialog> dialog;
    // The lambda stores what it finds, so the wait ends with dialog set.
    if (!QTest::qWaitFor([&] { return (dialog = parent.findChild<QFileDialog *>()) != nullptr; }))
        return false;
    if (!QTest::qWaitFor([&] { return dialog->isVisible(); }))
        return false;
    // The dialog leaves its name field alone while that field has the focus.
    if (QWidget *focused = dialog->focusWidget())
        focused->clearFocus();
    dialog->selectFile(path);
    auto *buttons = dialog->findChild<QDialogButtonBox *>();
    // Qt keeps the Open role for this button in folder mode too and changes its text, so one
    // lookup serves files and folders.
    QPushButton *open = buttons ? buttons->button(QDialogButtonBox::Open) : nullptr;
    // The button is enabled once the dialog accepts the chosen name; a click before that would do
    // nothing.
    if (!open || !QTest::qWaitFor([&] { return open->isEnabled(); }))
        return false;
    QTest::mouseClick(open, Qt::LeftButton);
    return QTest::qWaitFor([&] { return !dialog || !dialog->isVisible(); });
}

} // namespace

class FilePickerTest : public QObject
{
    Q_OBJECT

private slots:
    // The tests drive Qt's own file dialog, whatever the desktop offers.
    void initTestCase() { QApplication::setAttribute(Qt::AA_DontUseNativeDialogs); }

    void readsTheContentUnderTheCap_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("allowEmpty");
        QTest::addColumn<QString>("failure");
        // The cap is inclusive: 2048 bytes pass a cap of 2048, and 2049 are refused.
        QTest::newRow("atTheCap") << QByteArray(2048, 'x') << false << QString();
        // The message gives the cap in whole megabytes, so 2048 bytes read as 0.
        QTest::newRow("overTheCap")
            << QByteArray(2049, 'x') << false << QStringLiteral("The file is larger than 0 MB.");
        QTest::newRow("empty") << QByteArray() << false << QStringLiteral("The file is empty.");
        // Here the content must be present though it has no bytes: an allowed empty file differs
        // from one that was not read.
        QTest::newRow("emptyAllowed") << QByteArray() << true << QString();
    }

    void readsTheContentUnderTheCap()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, allowEmpty);
        QFETCH(QString, failure);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("picked.bin"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        // Closing writes out buffered bytes, so the picker meets the file at its full size.
        file.close();

        QWidget parent;
        parent.show();
        FilePicker picker;
        const FilePickOptions options{
            .title = QStringLiteral("Pick"), .maxBytes = 2048, .allowEmpty = allowEmpty};
        auto task = picker.pick(&parent, options);
        QVERIFY(answer(parent, path));
        const QList<PickedFile> files = pelorin::testing::waitForTask(std::move(task));
        QCOMPARE(files.size(), 1);
        QCOMPARE(files.first().name, QStringLiteral("picked.bin"));
        QCOMPARE(files.first().failure, failure);
        // Content and failure exclude each other: a refused file still gives an entry with its
        // name, but without content.
        QCOMPARE(files.first().content.has_value(), failure.isEmpty());
        if (files.first().content)
            QCOMPARE(*files.first().content, content);
    }

    void sizesOnlyWithoutCap()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("sized.bin"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(300, 'y'));
        file.close();

        QWidget parent;
        parent.show();
        FilePicker picker;
        // With maxBytes left unset, the entry carries path and size while content stays empty, so
        // the file's bytes are not handed over.
        auto task = picker.pick(&parent, FilePickOptions{.title = QStringLiteral("Pick")});
        QVERIFY(answer(parent, path));
        const QList<PickedFile> files = pelorin::testing::waitForTask(std::move(task));
        QCOMPARE(files.size(), 1);
        QCOMPARE(files.first().size, qint64(300));
        QCOMPARE(files.first().path, path);
        QVERIFY(!files.first().content);
    }

    void cancelGivesNothing()
    {
        QWidget parent;
        parent.show();
        FilePicker picker;
        auto task = picker.pick(&parent, FilePickOptions{.title = QStringLiteral("Pick")});
        QPointer<QFileDialog> dialog;
        QTRY_VERIFY((dialog = parent.findChild<QFileDialog *>()) != nullptr);
        QTRY_VERIFY(dialog->isVisible());
        // Cancelling ends the task with an empty list, not with an entry that carries a failure.
        QTest::keyClick(dialog, Qt::Key_Escape);
        QVERIFY(pelorin::testing::waitForTask(std::move(task)).isEmpty());
    }

    void picksAFolder()
    {
        QTemporaryDir folder;
        QWidget parent;
        parent.show();
        FilePicker picker;
        auto task = picker.pickFolder(&parent);
        QVERIFY(answer(parent, folder.path()));
        const std::optional<QString> picked = pelorin::testing::waitForTask(std::move(task));
        QVERIFY(picked);
        // The temporary folder may be reached through a symbolic link, so both paths are resolved
        // before they are compared.
        QCOMPARE(QFileInfo(*picked).canonicalFilePath(),
                 QFileInfo(folder.path()).canonicalFilePath());
    }
};

QTEST_MAIN(FilePickerTest)
#include "file_picker_test.moc"
