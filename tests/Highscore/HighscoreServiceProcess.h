#pragma once

#include <QJsonArray>
#include <QJsonObject>

#include <string>
#include <sys/types.h>

// The test highscore service (tests/support/highscore_service.py) in a process of
// its own on 127.0.0.1, with the port the system gave it. Every wait is bounded.
class HighscoreServiceProcess
{
public:
    HighscoreServiceProcess();
    ~HighscoreServiceProcess();
    HighscoreServiceProcess(const HighscoreServiceProcess&) = delete;
    HighscoreServiceProcess& operator=(const HighscoreServiceProcess&) = delete;

    bool running() const { return mPid > 0 && mPort > 0; }
    int port() const { return mPort; }
    // http://127.0.0.1:<port>/toruna/highscore/
    std::string baseUrl() const;

    // Ends the process: from then on its port refuses connections ("down").
    void stop();

    void setMode(const std::string& mode, double delaySeconds = 0.5);
    void setPosition(const std::string& reply);
    void setList(const std::string& reply);
    void clear();

    // The recorded requests, oldest first: objects with "method", "path", "query",
    // "body" and the decoded "items" (pairs) of a form.
    QJsonArray requests();

private:
    std::string control(const std::string& command, const std::string* body = nullptr);

    pid_t mPid = -1;
    int mPort = 0;
};

// A recorded request's decoded form items, in order.
std::vector<std::pair<std::string, std::string>> formItems(const QJsonObject& request);
