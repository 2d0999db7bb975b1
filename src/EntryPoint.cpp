#include "EntryPoint.h"

#include "CommandLine.h"
#include "DataFolder.h"
#include "HeapPolicy.h"
#include "Highscore/OnlineHighscore.h"
#include "Kit/Utils/Log.h"
#include "MainGLFWWindow.h"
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

int torunaMain(int argc, char** argv)
{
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

    MainGLFWWindow* window = MainGLFWWindow::instance();
    const bool failed = window->failed();
    while (window->running)
        window->paintGL();

    if (!failed && !window->quitRequested) {
        const auto restartArguments =
            commandLine.restartArguments(QCoreApplication::applicationPid());
        if (!Restart::startDetached(Restart::ownExecutable(), restartArguments))
            Kit::Utils::error() << "Could not restart the game." << std::endl;
    }

    MainGLFWWindow::destroyInstance();
    // With the window gone: a score still on its way may finish (bounded by the
    // request time-out) before libcurl is cleaned up.
    OnlineHighscore::shutdown();
    // A start that never got its window changes none of the player's files.
    if (failed)
        discardAllSettingsStores();
    return failed ? 1 : 0;
}
