#pragma once

#include <chrono>
#include <cstdint>
#include <string>

// The client of the online highscore service: submits a finished run, asks for the
// position of a score and fetches the top ten lines. Called on the main thread; each
// request runs on a worker thread of its own, which hands its result back through
// the main-thread queue (MainThreadQueue), so the text attributes change only on the
// main thread. A request that fails (no service, time-out, an HTTP error, a reply
// too long or of the wrong shape) leaves "Your Position: " with nothing behind it or
// ten empty list lines, and a warning on the log. When a position or list request
// is made again before the answer of the last one came, only the newest answer shows.
class OnlineHighscore
{
public:
    OnlineHighscore() = delete;

    // libcurl's global set-up, once, on the main thread before any request (the
    // requests also make sure of it).
    static void initialize();

    // How long the end of the program gives a score submission still on its way.
    static constexpr std::chrono::milliseconds kExitGrace{3000};

    // At exit, on the main thread, once every file is written: ends the position and
    // list requests still running at once and gives a submission still on its way
    // `grace` to be delivered; then it is given up, with a warning that the score was
    // not delivered (it is in the local table). Cleans libcurl up when no request
    // runs any more. False when a worker still ran; libcurl stays set up then.
    static bool shutdown(std::chrono::milliseconds grace = kExitGrace);

    // Posts the run to the service's base URL.
    static void submitHighscore(std::uint32_t score, std::string name, float seconds, bool cheater);

    // "FinalPositionText" := "..." now and "Your Position: <position>" later.
    static void updateHighscorePosition(std::uint32_t score);

    // "AttrOnlineHighscoreText0".."9" := "Loading ..." now; later the ten lines of the
    // reply go into "OnlineHighscoreText0".."9".
    static void updateOnlineHighscore();

    // The time-outs of the requests started from now on: about 5 s to reach the
    // service and 15 s for a whole request in the game; tests take shorter ones.
    static void setTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds total);

    // Waits until no request runs or the time is up; true when none runs.
    static bool waitForWorkers(std::chrono::milliseconds limit);

    // The worker functions; each owns its heap argument and frees it.
    static void* postData(void* job);
    static void* getPosition(void* job);
    static void* getData(void* job);

private:
    struct Job;
    static void start(void* (*worker)(void*), const std::string& url, std::string body, unsigned long request);
};
