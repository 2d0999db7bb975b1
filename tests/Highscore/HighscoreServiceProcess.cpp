/*
 * Starts the Python test highscore service with posix_spawn, its stdout sent into a pipe, and
 * reads the "PORT <n>" line it prints to learn its port. The service is then driven over HTTP
 * through its /_control/ endpoints with HttpRequest. Each endpoint either sets a mode or a canned
 * reply, clears its state, or returns the recorded requests as JSON. stop() sends SIGTERM, then
 * SIGKILL after five seconds, and the destructor calls it. mPid and mPort start unset and stay so
 * when starting fails, which keeps running() false.
 */
#include "HighscoreServiceProcess.h"

#include "Highscore/HttpRequest.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// Reads the service's first line ("PORT <n>") within the time limit.
int readPort(int fd, std::chrono::milliseconds limit)
{
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // Reads in chunks until a newline arrives; each poll waits only for the time still left before
    // the deadline.
    while (line.find('\n') == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return 0;
        pollfd ready{fd, POLLIN, 0};
        // A poll that times out or is interrupted loops back, and the loop ends through the
        // deadline check.
        if (::poll(&ready, 1, static_cast<int>(left.count())) <= 0)
            continue;
        char buffer[64];
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        // End of file means the child closed its stdout or exited before printing a whole line.
        if (got <= 0)
            return 0;
        line.append(buffer, static_cast<std::size_t>(got));
    }
    if (line.rfind("PORT ", 0) != 0)
        return 0;
    // The prefix was checked above; atoi reads the digits after "PORT " and stops at the newline,
    // e.g. "PORT 40123\n" gives 40123.
    return std::atoi(line.c_str() + 5);
}

HttpOptions controlOptions()
{
    HttpOptions options;
    options.connectTimeout = std::chrono::seconds(5);
    options.totalTimeout = std::chrono::seconds(10);
    // Control replies may be up to 16 MiB.
    options.replyLimit = 16 * 1024 * 1024;
    return options;
}

} // namespace

HighscoreServiceProcess::HighscoreServiceProcess()
{
    // Loopback requests never go through a proxy of the machine.
    for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
        ::unsetenv(name);
    ::setenv("no_proxy", "127.0.0.1,localhost", 1);

    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        ADD_FAILURE() << "pipe failed";
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child, stdout becomes the pipe's write end, and both original descriptors are closed.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
    const std::string script = std::string(TORUNA_SOURCE_DIR) + "/tests/support/highscore_service.py";
    std::vector<char*> argv = {const_cast<char*>(TORUNA_PYTHON), const_cast<char*>(script.c_str()), nullptr};
    // posix_spawn returns an error number itself rather than setting errno.
    const int spawned = ::posix_spawn(&mPid, TORUNA_PYTHON, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    if (spawned != 0) {
        // -1 makes stop() return at once.
        mPid = -1;
        ::close(pipeFds[0]);
        ADD_FAILURE() << "cannot start " << TORUNA_PYTHON << ": " << spawned;
        return;
    }
    mPort = readPort(pipeFds[0], std::chrono::seconds(20));
    ::close(pipeFds[0]);
    // The child may still be running here; stop() will still end it.
    if (mPort <= 0)
        ADD_FAILURE() << "the test highscore service did not say its port";
}

HighscoreServiceProcess::~HighscoreServiceProcess()
{
    stop();
}

std::string HighscoreServiceProcess::baseUrl() const
{
    return "http://127.0.0.1:" + std::to_string(mPort) + "/toruna/highscore/";
}

void HighscoreServiceProcess::stop()
{
    if (mPid <= 0)
        return;
    ::kill(mPid, SIGTERM);
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Polls without blocking every 10 ms; after five seconds SIGKILL is sent and the blocking
    // waitpid reaps the child.
    while (::waitpid(mPid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(mPid, SIGKILL);
            ::waitpid(mPid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // A second stop(), such as the destructor's after an explicit stop, then returns at once.
    mPid = -1;
}

std::string HighscoreServiceProcess::control(const std::string& command, const std::string* body)
{
    const std::string url = "http://127.0.0.1:" + std::to_string(mPort) + "/_control/" + command;
    // A body means POST, otherwise GET.
    const HttpReply reply = body ? HttpRequest::post(url, *body, controlOptions()) : HttpRequest::get(url, controlOptions());
    // A failure is a non-fatal expectation; whatever body came back is still returned.
    EXPECT_TRUE(reply.ok) << command << ": " << reply.problem;
    return reply.body;
}

void HighscoreServiceProcess::setMode(const std::string& mode, double delaySeconds)
{
    // std::to_string gives six decimals, e.g. 0.5 becomes "0.500000".
    control("mode?set=" + mode + "&delay=" + std::to_string(delaySeconds));
}

void HighscoreServiceProcess::setPosition(const std::string& reply)
{
    control("position", &reply);
}

void HighscoreServiceProcess::setList(const std::string& reply)
{
    control("list", &reply);
}

void HighscoreServiceProcess::clear()
{
    control("clear");
}

QJsonArray HighscoreServiceProcess::requests()
{
    const std::string text = control("requests");
    // Text that is not a JSON array yields an empty array.
    return QJsonDocument::fromJson(QByteArray(text.data(), static_cast<qsizetype>(text.size()))).array();
}

std::vector<std::pair<std::string, std::string>> formItems(const QJsonObject& request)
{
    std::vector<std::pair<std::string, std::string>> items;
    for (const QJsonValue& item : request.value("items").toArray()) {
        const QJsonArray pair = item.toArray();
        // Each item is a two-element array of name and value.
        items.emplace_back(pair.at(0).toString().toStdString(), pair.at(1).toString().toStdString());
    }
    return items;
}
