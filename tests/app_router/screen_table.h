#pragma once

// The table of every landed page and dialog, shared by the layout check and the crawler: a
// route, and what opens a dialog over its page, against the demo backend.

#include "app_router/app_router.h"
#include "meetings/widgets/meeting_page_loader.h"
#include "meetings/widgets/recording_player_loader.h"
#include "platform/boxes/box.h"
#include "platform/router/router.h"
#include "tests/backend/demo_data.h"
#include "tests/core/screens/screen_harness.h"
#include "tests/core/screens/sign_in_steps.h"
#include "tests/meetings/widgets/fake_meeting_page_plugin.h"
#include "tests/meetings/widgets/fake_recording_player_plugin.h"

#include <QList>
#include <QString>
#include <QtTest>

#include <functional>

namespace pelorin::testing {

/// The program's window on the demo backend, signed in on demand.
struct Program
{
    Program()
        : harness([](platform::ProviderContainer &container) {
            return app::AppRouter::config(container);
        })
    {
        harness.router->refreshOn(&harness.env.auth(), &platform::Box::changed);
        meetings::MeetingPageLoader::setOverride(&meetingPages);
        meetings::RecordingPlayerLoader::setOverride(&recordingPlayers);
    }
    ~Program()
    {
        meetings::MeetingPageLoader::setOverride(nullptr);
        meetings::RecordingPlayerLoader::setOverride(nullptr);
    }

    QWidget *window() { return &harness.frame; }

    void signIn()
    {
        if (signedIn)
            return;
        harness.router->go(QStringLiteral("/login"));
        QTRY_COMPARE(harness.router->currentLocation(), QStringLiteral("/login"));
        submitSignIn(harness.view->currentRootPage(), demo.email(), demo.password());
        QTRY_COMPARE(harness.router->currentLocation(), QStringLiteral("/chat"));
        signedIn = true;
    }

    ScreenHarness harness;
    DemoData demo{&harness.env.backend};
    FakeMeetingPagePlugin meetingPages;
    FakeRecordingPlayerPlugin recordingPlayers;
    bool signedIn = false;
};

/// Opens a dialog over the page shown; returns false when it could not.
using Opener = std::function<bool(Program &)>;

/// One page (with a dialog over it when open is set).
struct ScreenRow
{
    const char *name;
    QString route;
    Opener open;
};

/// Every page and dialog that is shown signed in.
QList<ScreenRow> screenRows();
/// The pages shown signed out.
QStringList accountRoutes();

/// The visible widget named name (accessible name, or a button's text) in window, or null.
QWidget *findNamed(QWidget *window, const QString &name);
/// An opener that presses the control named name.
Opener clickNamed(const QString &name);
/// Closes whatever dialog, sheet or overlay is open, so the next row starts on its page alone.
void closeDialogs(QWidget *window);
/// True while a sheet or an in-window dialog shows over window.
bool dialogShows(QWidget *window);
/// The module a row belongs to: its CTest part.
QString partOf(const QString &route);
/// True when the rows of part run in this process (all of them without a part asked for).
bool runsPart(const QString &part);

} // namespace pelorin::testing
