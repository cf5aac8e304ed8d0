/*
 * Reads a project with most keys missing and compares the bytes it writes back, so key order
 * counts too.
 */
#include "board/models/project.h"

#include "platform/json/json_read.h"

#include <QTest>

using namespace pelorin;

class ProjectTest : public QObject
{
    Q_OBJECT

private slots:
    void projectWithoutCreationWritesNull()
    {
        // The numeric id comes back as text, and the absent description, end date and status
        // become empty texts. Only createdAt turns into null.
        const auto project = board::Project::fromJson(
            platform::readObject("{\"id\":2,\"name\":\"P\",\"start_date\":\"2024-05-01\","
                                 "\"color\":\"#ff00ff00\"}"));
        QCOMPARE(project.toJson(),
                 QByteArray("{\"id\":\"2\",\"name\":\"P\",\"description\":\"\","
                            "\"start_date\":\"2024-05-01\",\"end_date\":\"\",\"status\":\"\","
                            "\"color\":\"#ff00ff00\",\"createdAt\":null}"));
    }
};

QTEST_GUILESS_MAIN(ProjectTest)
#include "project_test.moc"
