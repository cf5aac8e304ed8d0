/*
 * Checks the .docx encoder against an independent reader. A Delta parsed from JSON is encoded and
 * written to a temporary folder, python3-docx reads the file in a child process, and the printed
 * paragraphs are compared with the expected style names and run formats.
 */
#include "platform/docx/docx_writer.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using pelorin::platform::Delta;
using pelorin::platform::DocxWriter;

namespace {

// Reads a .docx with python3-docx and prints one line per paragraph: the style name, then per
// run its text and which of bold, italic and underline it has.
constexpr char kReadWithPythonDocx[] = R"(
import sys, docx
for p in docx.Document(sys.argv[1]).paragraphs:
    runs = ["%s[%s%s%s]" % (r.text, "b" if r.bold else "", "i" if r.italic else "",
                            "u" if r.underline else "") for r in p.runs]
    print(p.style.name + "|" + "|".join(runs))
)";

} // namespace

class DocxWriterTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pythonDocxReadsTheSameParagraphs();
};

void DocxWriterTest::pythonDocxReadsTheSameParagraphs()
{
    // In a Delta the attributes on a newline style the paragraph it ends, so "header":1 after
    // "Proposal" gives Heading 1. The bare newline in "\nfirst" ends the Plain paragraph as
    // Normal, and "first" then starts the bullet item.
    const std::optional<Delta> delta = Delta::fromJson(
        R"([{"insert":"Proposal"},{"insert":"\n","attributes":{"header":1}},)"
        R"({"insert":"Scope"},{"insert":"\n","attributes":{"header":2}},)"
        R"({"insert":"Detail"},{"insert":"\n","attributes":{"header":3}},)"
        R"({"insert":"Plain "},{"insert":"bold","attributes":{"bold":true}},)"
        R"({"insert":" it","attributes":{"italic":true}},)"
        R"({"insert":" all","attributes":{"bold":true,"italic":true,"underline":true}},)"
        R"({"insert":"\nfirst"},{"insert":"\n","attributes":{"list":"bullet"}},)"
        R"({"insert":"second"},{"insert":"\n","attributes":{"list":"ordered"}},)"
        R"({"insert":"\u00e9 & <x>\n"}])");
    QVERIFY(delta);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("written.docx"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(DocxWriter::encode(*delta));
    // Closing flushes the buffered bytes; without it the child process could read a short file.
    file.close();

    QProcess python;
    // The system interpreter: the Debian package installs the module for it.
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QString::fromLatin1(kReadWithPythonDocx), path});
    // False if the interpreter fails to start as well as after sixty seconds.
    QVERIFY(python.waitForFinished(60000));
    QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());
    // Dropping empty parts removes the piece after the last newline. An empty paragraph still
    // prints "Normal|", so an extra one would fail the comparison.
    const QStringList lines =
        QString::fromUtf8(python.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    const QStringList expected = {
        QStringLiteral("Heading 1|Proposal[]"),
        QStringLiteral("Heading 2|Scope[]"),
        QStringLiteral("Heading 3|Detail[]"),
        QStringLiteral("Normal|Plain []|bold[b]| it[i]| all[biu]"),
        QStringLiteral("List Bullet|first[]"),
        QStringLiteral("List Number|second[]"),
        QStringLiteral("Normal|\u00e9 & <x>[]"),
    };
    QCOMPARE(lines, expected);
}

QTEST_GUILESS_MAIN(DocxWriterTest)
#include "docx_writer_test.moc"
