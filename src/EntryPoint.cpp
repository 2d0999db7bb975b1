#include "EntryPoint.h"

#include "CommandLine.h"
#include "DataFolder.h"
#include "DisplayLoss.h"
#include "HeapPolicy.h"
#include "Highscore/LocalHighscore.h"
#include "Highscore/OnlineHighscore.h"
#include "Kit/Utils/Log.h"
#include "MainGLFWWindow.h"
#include "ProcessSignals.h"
#include "ProcessWaiter.h"
#include "Restart.h"
#include "Settings/Settings.h"
#include "Settings/SettingsStores.h"
#include "StartupTrace.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace {

// What the game keeps when its display went away under it. The window and the
// game cannot end as usual (their end talks to the display), so the local table
// is written here as the game writes it when it ends; then the settings, and a
// score still on its way gets its few seconds, as at every end.
void keepFilesWithoutDisplay()
{
    LocalHighscore::Instance()->save();
    endAllSettingsStores();
    OnlineHighscore::shutdown();
}

} // namespace

int torunaMain(int argc, char** argv)
{
    // Output into a pipe whose reader has gone is lost; the game goes on.
    ProcessSignals::ignoreBrokenPipes();
    StartupTrace::begin();
    HeapPolicy::configure();
    std::srand(static_cast<unsigned>(std::time(nullptr)));

    QCoreApplication application(argc, argv);
    QCoreApplication::addLibraryPath(QCoreApplication::applicationDirPath());

    std::vector<std::string> arguments;
    for (const QString& argument : QCoreApplication::arguments())
        arguments.push_back(argument.toStdString());
    const CommandLine commandLine = CommandLine::parse(arguments);

    Kit::Utils::muteChannels(!commandLine.debug);

    // Without its data the game can show nothing: say so once and end.
    std::error_code noFolder;
    const std::string here = std::filesystem::current_path(noFolder).string();
    if (const auto missing = DataFolder::missingFolders(here); !missing.empty()) {
        Kit::Utils::error() << DataFolder::problem(here, missing) << std::endl;
        discardAllSettingsStores();
        return 1;
    }

    Settings<bool>::the()->set("MODES_CHEATS_ACTIVE", commandLine.cheats);
    Settings<bool>::the()->set("MODES_ROZERIDU_ACTIVE", commandLine.gamescom);
    Settings<bool>::the()->set("MODES_DEBUG_ACTIVE", commandLine.debug);

    if (commandLine.waitForProcess > 0) {
        Kit::Utils::debug() << "Waiting for process " << commandLine.waitForProcess
                            << " to end." << std::endl;
        ProcessWaiter().wait(commandLine.waitForProcess);
    }

    // libcurl's global set-up, once, on the main thread before any highscore request.
    OnlineHighscore::initialize();
    StartupTrace::mark("command line and network library ready");

    // A signal to quit ends the main loop before the next frame, as the menu's
    // Quit does; one that comes while the game loads ends it at its first frame.
    ProcessSignals::catchQuitSignals();
    DisplayLoss::install(&keepFilesWithoutDisplay);
    MainGLFWWindow* window = MainGLFWWindow::instance();
    const bool failed = window->failed();
    while (window->running) {
        if (const int signal = ProcessSignals::quitSignal()) {
            Kit::Utils::message() << "Quitting: " << ProcessSignals::name(signal) << " received."
                                  << std::endl;
            window->closefunction();
            break;
        }
        window->paintGL();
    }

    const bool restart = !failed && !window->quitRequested;

    // The game goes with its window; the game state writes the highscore table.
    MainGLFWWindow::destroyInstance();
    // Every file is written before anything is waited for: the settings now, not at
    // the process's very end (a logout that ends the process then loses nothing).
    // A start that never got its window changes none of the player's files.
    if (failed)
        discardAllSettingsStores();
    else
        endAllSettingsStores();
    // A score still on its way gets a few seconds, then it is given up; it is in
    // the local table. Only then is libcurl cleaned up.
    OnlineHighscore::shutdown();

    // The new instance waits for this one to end. It is started once no request
    // runs any more: it would inherit the connection of one still running. A
    // signal to quit that came meanwhile is not turned into a restart.
    if (restart && !ProcessSignals::quitSignal()) {
        const auto restartArguments =
            commandLine.restartArguments(QCoreApplication::applicationPid());
        if (!Restart::startDetached(Restart::ownExecutable(), restartArguments))
            Kit::Utils::error() << "Could not restart the game." << std::endl;
    }
    return failed ? 1 : 0;
}
