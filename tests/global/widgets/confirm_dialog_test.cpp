#include "global/widgets/confirm_dialog.h"

#include <QCoro/QCoroTask>
#include <QPushButton>
#include <QTest>

#include <memory>

using pelorin::global::ConfirmDialog;

class ConfirmDialogTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void resolvesByAnswer_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("expected");
        QTest::newRow("confirmButton") << QStringLiteral("confirm") << true;
        QTest::newRow("cancelButton") << QStringLiteral("cancel") << false;
        QTest::newRow("escapeKey") << QStringLiteral("escape") << false;
    }

    void resolvesByAnswer()
    {
        QFETCH(QString, answer);
        QFETCH(bool, expected);
        QWidget parent;
        parent.show();
        auto task = ConfirmDialog::ask(&parent,
                                       QStringLiteral("Delete task"),
                                       QStringLiteral("Delete <i>this</i> task?"),
                                       QStringLiteral("Delete"),
                                       QStringLiteral("Cancel"));
        auto *dialog = parent.findChild<ConfirmDialog *>();
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->confirmButton()->text(), QStringLiteral("Delete"));
        QCOMPARE(dialog->cancelButton()->text(), QStringLiteral("Cancel"));
        QCOMPARE(dialog->confirmButton()->accessibleName(), QStringLiteral("Delete"));

        if (answer == QLatin1String("confirm"))
            QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        else if (answer == QLatin1String("cancel"))
            QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        else
            QTest::keyClick(dialog, Qt::Key_Escape);
        QCOMPARE(QCoro::waitFor(task), expected);
    }

    void parentDestroyedResolvesFalse()
    {
        auto parent = std::make_unique<QWidget>();
        parent->show();
        auto task = ConfirmDialog::ask(
            parent.get(), QStringLiteral("Remove"), QStringLiteral("Remove it?"));
        QVERIFY(parent->findChild<ConfirmDialog *>());
        parent.reset();
        QCOMPARE(QCoro::waitFor(task), false);
    }
};

QTEST_MAIN(ConfirmDialogTest)
#include "confirm_dialog_test.moc"
