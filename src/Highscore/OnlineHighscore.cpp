#include "Highscore/OnlineHighscore.h"

#include "GPUProfiler.h"
#include "Highscore/FormEncoding.h"
#include "Highscore/HighscoreRelease.h"
#include "Highscore/HighscoreReply.h"
#include "Highscore/HighscoreService.h"
#include "Highscore/HighscoreSubmission.h"
#include "Highscore/HighscoreUrl.h"
#include "Highscore/HighscoreWorkers.h"
#include "Highscore/HttpRequest.h"
#include "Highscore/SubmissionForm.h"
#include "Kit/Utils/Log.h"
#include "Settings/AttributeManager.h"
#include "Settings/MainThreadQueue.h"
#include "Settings/Settings.h"
#include "StatsCollector.h"
#include "ThreadHelper.h"

#include <curl/curl.h>

#include <atomic>
#include <memory>
#include <vector>

struct OnlineHighscore::Job
{
    std::string url;
    std::string body;
    HttpOptions options;
    // Which position or list request of the run this is (1, 2, ...).
    unsigned long request = 0;
    bool submission = false;
};

namespace {

// Main thread only.
HttpOptions sOptions;
bool sCurlReady = false;
// Set at exit: position and list requests end at once.
std::atomic<bool> sClosing{false};
// Set at exit once a submission has had its time: it ends too.
std::atomic<bool> sGivingUp{false};
// How long a request takes at most to notice that it is to end: libcurl asks at
// least about once a second, also while nothing arrives.
constexpr std::chrono::seconds kCancelNoticed{3};
// The latest position and list requests (main thread only): the answer of an older
// request that arrives after a newer one was made is dropped, so a slow reply never
// replaces a newer one on the screen.
unsigned long sPositionRequest = 0;
unsigned long sListRequest = 0;

constexpr const char* kPositionAttribute = "FinalPositionText";
constexpr const char* kPositionPrefix = "Your Position: ";

// Marks a worker finished when it goes out of scope, after everything else it held.
struct WorkerScope
{
    explicit WorkerScope(bool submission) : mSubmission(submission) {}
    WorkerScope(const WorkerScope&) = delete;
    WorkerScope& operator=(const WorkerScope&) = delete;
    ~WorkerScope() { HighscoreWorkers::finished(mSubmission); }

private:
    bool mSubmission;
};

void setText(const std::string& name, const std::string& text)
{
    if (auto attribute = AttributeManager::get<std::string>(name))
        attribute->set(text);
}

// Any thread: the log line is written on the main thread.
void warnLater(std::string text)
{
    MainThreadQueue::post([text = std::move(text)] { Kit::Utils::warning() << text << std::endl; });
}

void postPosition(unsigned long request, std::string text)
{
    MainThreadQueue::post([request, text = std::move(text)] {
        if (request == sPositionRequest)
            setText(kPositionAttribute, text);
    });
}

void postListLines(unsigned long request, std::vector<std::string> lines)
{
    MainThreadQueue::post([request, lines = std::move(lines)] {
        if (request != sListRequest)
            return;
        for (std::size_t i = 0; i < lines.size(); ++i)
            setText("OnlineHighscoreText" + std::to_string(i), lines[i]);
    });
}

std::string releaseQuery()
{
    return "&version=" + FormEncoding::percentEncode(HighscoreRelease::kTag);
}

} // namespace

void OnlineHighscore::initialize()
{
    sClosing = false;
    sGivingUp = false;
    if (sCurlReady)
        return;
    const CURLcode result = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (result != CURLE_OK) {
        Kit::Utils::error() << "OnlineHighscore::initialize: libcurl could not be set up: "
                            << curl_easy_strerror(result) << std::endl;
        return;
    }
    sCurlReady = true;
}

bool OnlineHighscore::shutdown(std::chrono::milliseconds grace)
{
    sClosing = true;
    // Only submissions are worth waiting for; each has had its score put in the
    // local table before it was sent.
    if (!HighscoreWorkers::waitForSubmissions(grace)) {
        Kit::Utils::warning() << "OnlineHighscore::shutdown: " << HighscoreWorkers::runningSubmissions()
                              << " score submission(s) not delivered within "
                              << grace.count()
                              << " ms of the end; given up (the score is kept in the local table)" << std::endl;
        sGivingUp = true;
    }
    if (!HighscoreWorkers::waitAll(kCancelNoticed)) {
        Kit::Utils::warning() << "OnlineHighscore::shutdown: " << HighscoreWorkers::running()
                              << " highscore requests still run; libcurl stays set up" << std::endl;
        return false;
    }
    if (sCurlReady) {
        curl_global_cleanup();
        sCurlReady = false;
    }
    return true;
}

void OnlineHighscore::setTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds total)
{
    sOptions.connectTimeout = connect;
    sOptions.totalTimeout = total;
}

bool OnlineHighscore::waitForWorkers(std::chrono::milliseconds limit)
{
    return HighscoreWorkers::waitAll(limit);
}

void OnlineHighscore::start(void* (*worker)(void*), const std::string& url, std::string body,
                            unsigned long request)
{
    auto job = std::make_unique<Job>();
    job->url = url;
    job->body = std::move(body);
    job->options = sOptions;
    job->request = request;
    job->submission = worker == &OnlineHighscore::postData;
    // Only a submission is worth waiting for at exit, and only for a while.
    job->options.cancel = job->submission ? &sGivingUp : &sClosing;
    HighscoreWorkers::starting(job->submission);
    // The worker owns the job from here; when no thread starts, it is released here.
    ThreadHelper thread(worker, job.release(), [](void* unstarted) {
        std::unique_ptr<Job> dropped(static_cast<Job*>(unstarted));
        HighscoreWorkers::finished(dropped->submission);
    });
}

void OnlineHighscore::submitHighscore(std::uint32_t score, std::string name, float seconds, bool cheater)
{
    initialize();
    const std::string url = getHighscoreURL();
    if (url.empty()) {
        Kit::Utils::warning() << "OnlineHighscore::submitHighscore: no highscore service, the score is not sent"
                              << std::endl;
        return;
    }
    HighscoreSubmission submission;
    submission.score = score;
    submission.name = std::move(name);
    submission.seconds = seconds;
    submission.cheater = cheater;
    submission.cheatsActive = Settings<bool>::the()->get("MODES_CHEATS_ACTIVE");
    submission.password = HighscoreService::config().password;
    submission.profile = GPUProfiler::toString();
    submission.statistics = StatsCollector::toJSON();
    start(&OnlineHighscore::postData, url, SubmissionForm::body(submission), 0);
}

void OnlineHighscore::updateHighscorePosition(std::uint32_t score)
{
    initialize();
    ++sPositionRequest;
    setText(kPositionAttribute, "...");
    const std::string base = getHighscoreURL();
    if (base.empty()) {
        setText(kPositionAttribute, kPositionPrefix);
        return;
    }
    start(&OnlineHighscore::getPosition, base + "?getposition=1&score=" + std::to_string(score) + releaseQuery(), {},
          sPositionRequest);
}

void OnlineHighscore::updateOnlineHighscore()
{
    initialize();
    ++sListRequest;
    for (std::size_t i = 0; i < HighscoreReply::kLines; ++i)
        setText("AttrOnlineHighscoreText" + std::to_string(i), "Loading ...");
    const std::string base = getHighscoreURL();
    if (base.empty()) {
        for (std::size_t i = 0; i < HighscoreReply::kLines; ++i)
            setText("OnlineHighscoreText" + std::to_string(i), "");
        return;
    }
    start(&OnlineHighscore::getData, base + "?ingame=true&limit=10" + releaseQuery(), {}, sListRequest);
}

void* OnlineHighscore::postData(void* argument)
{
    WorkerScope scope(true);
    const std::unique_ptr<Job> job(static_cast<Job*>(argument));
    const HttpReply reply = HttpRequest::post(job->url, job->body, job->options);
    if (!reply.ok)
        warnLater("OnlineHighscore::postData: the score was not sent: " + reply.problem);
    return nullptr;
}

void* OnlineHighscore::getPosition(void* argument)
{
    WorkerScope scope(false);
    const std::unique_ptr<Job> job(static_cast<Job*>(argument));
    const HttpReply reply = HttpRequest::get(job->url, job->options);
    std::string text = kPositionPrefix;
    if (!reply.ok) {
        warnLater("OnlineHighscore::getPosition: no position: " + reply.problem);
    } else if (auto position = HighscoreReply::position(reply.body)) {
        text += *position;
    } else {
        warnLater("OnlineHighscore::getPosition: the service's reply is no position");
    }
    postPosition(job->request, text);
    return nullptr;
}

void* OnlineHighscore::getData(void* argument)
{
    WorkerScope scope(false);
    const std::unique_ptr<Job> job(static_cast<Job*>(argument));
    const HttpReply reply = HttpRequest::get(job->url, job->options);
    std::optional<std::vector<std::string>> lines;
    if (!reply.ok) {
        warnLater("OnlineHighscore::getData: no highscore list: " + reply.problem);
    } else {
        lines = HighscoreReply::lines(reply.body);
        if (!lines)
            warnLater("OnlineHighscore::getData: the service's reply is no highscore list");
    }
    postListLines(job->request, lines.value_or(std::vector<std::string>(HighscoreReply::kLines)));
    return nullptr;
}
