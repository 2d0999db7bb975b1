#include "GPUProfiler.h"
#include "Highscore/Adler32.h"
#include "Highscore/FormEncoding.h"
#include "Highscore/HighscoreRelease.h"
#include "Highscore/HighscoreReply.h"
#include "Highscore/HighscoreService.h"
#include "Highscore/HighscoreUrl.h"
#include "Highscore/HighscoreWorkers.h"
#include "Highscore/OnlineHighscore.h"
#include "Highscore/SubmissionForm.h"
#include "Kit/Utils/Log.h"
#include "Settings/AttributeManager.h"
#include "Settings/MainThreadQueue.h"
#include "Settings/Settings.h"
#include "StatsCollector.h"

#include "HighscoreServiceProcess.h"
#include "HighscoreTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <future>
#include <memory>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace HighscoreTest;
using namespace std::chrono_literals;

namespace {

const std::string kServiceFile = std::string(TORUNA_SOURCE_DIR) + "/data/highscore_service";

// Adler-32 straight from its definition, to check the client's against.
std::string plainAdler32(const std::string& text)
{
    unsigned long a = 1;
    unsigned long b = 0;
    for (const unsigned char c : text) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    char digits[16];
    std::snprintf(digits, sizeof digits, "%08lx", b * 65536 + a);
    return digits;
}

std::string text(const std::string& attribute)
{
    return AttributeManager::get<std::string>(attribute)->value;
}

std::vector<std::string> onlineLines()
{
    std::vector<std::string> lines;
    for (int i = 0; i < 10; ++i)
        lines.push_back(text("OnlineHighscoreText" + std::to_string(i)));
    return lines;
}

const std::vector<std::string> kNoLines(10);

// Time-outs that a request to the local service meets however busy the machine
// is: an answer that is due arrives. Where running into a time-out is what a
// test looks at, it sets short ones for that step.
constexpr auto kPatientConnect = 10s;
constexpr auto kPatientTotal = 30s;
// Longer than a patient request may take: a request still running then hangs.
constexpr auto kRequestsEnd = 60s;

// Points the client at a fresh test service with patient time-outs; every test
// waits for its requests (bounded) before it ends.
class OnlineHighscoreTest : public FreshHome
{
protected:
    void SetUp() override
    {
        FreshHome::SetUp();
        Kit::Utils::muteChannels(false);
        OnlineHighscore::initialize();
        OnlineHighscore::setTimeouts(kPatientConnect, kPatientTotal);
        HighscoreUrl::forget();
        HighscoreService::forget();
        HighscoreService::load(kServiceFile);
        MainThreadQueue::runPending();
        mService = std::make_unique<HighscoreServiceProcess>();
        ASSERT_TRUE(mService->running());
        pointAt(mService->baseUrl());
        for (int i = 0; i < 10; ++i)
            AttributeManager::connect<std::string, std::string>("AttrOnlineHighscoreText" + std::to_string(i),
                                                                "OnlineHighscoreText" + std::to_string(i));
    }

    void TearDown() override
    {
        EXPECT_TRUE(OnlineHighscore::waitForWorkers(kRequestsEnd));
        MainThreadQueue::runPending();
        mService.reset();
        FreshHome::TearDown();
    }

    void pointAt(const std::string& firstLine) { writeFile(folder() / "highscore_url", firstLine + "\n"); }

    // All three requests, waited for; then no position and no list line may show.
    void askForAllAndSeeNothing()
    {
        OnlineHighscore::updateHighscorePosition(1);
        OnlineHighscore::updateOnlineHighscore();
        OnlineHighscore::submitHighscore(1, "X", 1.0f, false);
        settle();
        EXPECT_EQ(text("FinalPositionText"), "Your Position: ");
        EXPECT_EQ(onlineLines(), kNoLines);
    }

    // Waits (bounded) until the requests are done, then runs what they handed to
    // the main thread, as the next frame does.
    void settle()
    {
        ASSERT_TRUE(OnlineHighscore::waitForWorkers(kRequestsEnd)) << "a highscore request hangs";
        MainThreadQueue::runPending();
    }

    std::unique_ptr<HighscoreServiceProcess> mService;
};

// Standard output at the level of the file descriptor, where libcurl's own writer
// would put a reply.
class CapturedDescriptor
{
public:
    CapturedDescriptor()
    {
        std::fflush(stdout);
        mFile = std::tmpfile();
        mSaved = ::dup(STDOUT_FILENO);
        ::dup2(::fileno(mFile), STDOUT_FILENO);
    }
    ~CapturedDescriptor()
    {
        restore();
        std::fclose(mFile);
    }
    std::string text()
    {
        restore();
        std::string all;
        std::rewind(mFile);
        char buffer[4096];
        for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, mFile)) > 0;)
            all.append(buffer, got);
        return all;
    }

private:
    void restore()
    {
        if (mSaved < 0)
            return;
        std::fflush(stdout);
        ::dup2(mSaved, STDOUT_FILENO);
        ::close(mSaved);
        mSaved = -1;
    }
    std::FILE* mFile = nullptr;
    int mSaved = -1;
};

} // namespace

TEST(HighscoreChecksums, Adler32AndTheSubmissionChecksum)
{
    EXPECT_EQ(adler32(""), "00000001");
    EXPECT_EQ(adler32("Wikipedia"), "11e60398");
    std::string longText;
    for (int i = 0; i < 20000; ++i)
        longText += static_cast<char>(255 - i % 7); // large sums: the modulus matters
    EXPECT_EQ(adler32(longText), plainAdler32(longText));

    HighscoreSubmission run;
    run.name = "abc";
    run.score = 12;
    run.seconds = 3.5f;
    const auto items = SubmissionForm::items(run);
    EXPECT_EQ(items.back().first, "hwconf");
    EXPECT_EQ(items.back().second, plainAdler32(std::string("abc123.5") + HighscoreRelease::kTag));
}

TEST(HighscoreForm, EveryByteOutsideTheUnreservedSetIsEncoded)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"AZaz09-._~", "AZaz09-._~"},
        {"J O", "J%20O"},
        {"a+b", "a%2Bb"},
        {"x&y=z", "x%26y%3Dz"},
        {"{\"k\": 1.5}", "%7B%22k%22%3A%201.5%7D"},
        {"line\nfeed", "line%0Afeed"},
        {std::string("nul\0", 4), "nul%00"},
        {"\xc3\xa9\xff", "%C3%A9%FF"},
        {"%41", "%2541"},
        {"", ""},
    };
    for (const auto& [plain, encoded] : cases)
        EXPECT_EQ(FormEncoding::percentEncode(plain), encoded) << plain;
    EXPECT_EQ(FormEncoding::encode({{"a b", "1+1"}, {"c", ""}}), "a%20b=1%2B1&c=");
}

TEST(HighscoreForm, SecondsHaveSixSignificantDigitsInEveryLocale)
{
    const std::vector<std::pair<float, std::string>> cases = {
        {3.5f, "3.5"},     {1234567.0f, "1.23457e+06"}, {0.0f, "0"},         {0.1f, "0.1"},
        {100000.0f, "100000"}, {1e6f, "1e+06"},          {59.99f, "59.99"},   {0.0001f, "0.0001"},
        {123.456789f, "123.457"},
    };
    for (const auto& [seconds, expected] : cases)
        EXPECT_EQ(SubmissionForm::seconds(seconds), expected) << seconds;
}

TEST(HighscoreReplies, PositionIsTheFirstLineWhenItIsANumber)
{
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"7", "7"},
        {"7\n", "7"},
        {" 42 \r\nmore text", "42"},
        {"1234567890", "1234567890"},
        {"12345678901", std::nullopt},
        {"", std::nullopt},
        {"\n7", std::nullopt},
        {"<html><body>Error</body></html>", std::nullopt},
        {"-3", std::nullopt},
        {"7th", std::nullopt},
        {std::string("7\0", 2), std::nullopt},
    };
    for (const auto& [body, expected] : cases)
        EXPECT_EQ(HighscoreReply::position(body), expected) << body;
}

TEST(HighscoreReplies, ListTakesTenNonEmptyLines)
{
    using Lines = std::vector<std::string>;
    auto padded = [](Lines lines) {
        lines.resize(10);
        return lines;
    };
    Lines many;
    std::string manyText;
    for (int i = 0; i < 12; ++i) {
        manyText += "L" + std::to_string(i) + "\r\n";
        many.push_back("L" + std::to_string(i));
    }
    many.resize(10);
    const std::vector<std::pair<std::string, std::optional<Lines>>> cases = {
        {"AAA   300\n\nBBB   200\nCCC   100\n", padded({"AAA   300", "BBB   200", "CCC   100"})},
        {"", padded({})},
        {"\n\n\r\n", padded({})},
        {"one line without end", padded({"one line without end"})},
        {manyText, many},
        {std::string(200, 'W'), padded({std::string(80, 'W')})},
        {"bad\tbyte", std::nullopt},
        {std::string("nul\0", 4), std::nullopt},
        {"high \xc3\xa9", std::nullopt},
        {"carriage\rinside", std::nullopt},
    };
    for (const auto& [body, expected] : cases)
        EXPECT_EQ(HighscoreReply::lines(body), expected) << body;
}

TEST(HighscoreServiceFile, KeysCommentsAndUnknownKeys)
{
    std::istringstream file("# comment\n\n  url   http://example.invalid:1/x/  \npassword abcdef\r\ncolour blue\n");
    CapturedStdout out;
    Kit::Utils::muteChannels(false);
    const HighscoreService::Config config = HighscoreService::parse(file, "service");
    EXPECT_EQ(config.url, "http://example.invalid:1/x/");
    EXPECT_EQ(config.password, "abcdef");
    EXPECT_EQ(out.count("Warning: HighscoreService::parse: service line 5: unknown key \"colour\""), 1) << out.text();

    // The shipped file names a default service and a password of six lower-case letters.
    HighscoreService::load(kServiceFile);
    EXPECT_TRUE(HighscoreUrl::accept(HighscoreService::config().url));
    EXPECT_EQ(HighscoreService::config().password.size(), 6u);
    HighscoreService::forget();
}

TEST_F(OnlineHighscoreTest, TheThreeRequestsReachTheServiceAsItReadsThem)
{
    Settings<bool>::the()->set("MODES_CHEATS_ACTIVE", true);
    StatsCollector::reset();
    StatsCollector::set("Bonus", "a+b c");
    StatsCollector::count("Coins", 3);
    const std::string name = "A B&C+D=";
    CapturedDescriptor output;
    OnlineHighscore::submitHighscore(12, name, 3.5f, true);
    settle();
    EXPECT_EQ(output.text().find("OK"), std::string::npos) << "the reply is not written on standard output";

    QJsonArray requests = mService->requests();
    ASSERT_EQ(requests.size(), 1);
    QJsonObject post = requests.at(0).toObject();
    EXPECT_EQ(post.value("method").toString(), "POST");
    EXPECT_EQ(post.value("path").toString(), "/toruna/highscore/");
    const std::string body = post.value("body").toString().toStdString();
    EXPECT_EQ(body.rfind("submit=true&user=A%20B%26C%2BD%3D&pw=kovrin&score=12&seconds=3.5&cheater=1&release=True"
                         "&release_version=1.0&git_sha1=7c3e91d04ab2f6e8d5c1903b7a24e6f1c8d05b9a&gpuprofiler=Profile%3A",
                         0),
              0u)
        << body;
    EXPECT_EQ(body.find_first_of("+ \n"), std::string::npos);

    const std::string json = StatsCollector::toJSON();
    EXPECT_NE(json.find("a+b c"), std::string::npos);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"submit", "true"},
        {"user", name},
        {"pw", "kovrin"},
        {"score", "12"},
        {"seconds", "3.5"},
        {"cheater", "1"},
        {"release", "True"},
        {"release_version", "1.0"},
        {"git_sha1", "7c3e91d04ab2f6e8d5c1903b7a24e6f1c8d05b9a"},
        {"gpuprofiler", GPUProfiler::toString()},
        {"extra", json},
        {"hwconf", plainAdler32(name + "12" + "3.5" + "1.0")},
    };
    EXPECT_EQ(formItems(post), expected);

    // Without "-cheats", a player who did not cheat, a duration in exponent form.
    Settings<bool>::the()->set("MODES_CHEATS_ACTIVE", false);
    mService->clear();
    OnlineHighscore::submitHighscore(4000000000u, "ZED", 1234567.0f, false);
    settle();
    requests = mService->requests();
    ASSERT_EQ(requests.size(), 1);
    const auto items = formItems(requests.at(0).toObject());
    ASSERT_EQ(items.size(), 12u);
    EXPECT_EQ(items[3].second, "4000000000");
    EXPECT_EQ(items[4].second, "1.23457e+06");
    EXPECT_EQ(items[5].second, "0");
    EXPECT_EQ(items[6].second, "False");
    EXPECT_EQ(items[11].second, plainAdler32("ZED40000000001.23457e+061.0"));

    // The position: "..." at once, the answer only when the main thread takes it.
    mService->clear();
    mService->setPosition("42\n");
    OnlineHighscore::updateHighscorePosition(4242);
    EXPECT_EQ(text("FinalPositionText"), "...");
    ASSERT_TRUE(OnlineHighscore::waitForWorkers(kRequestsEnd));
    EXPECT_EQ(text("FinalPositionText"), "...");
    MainThreadQueue::runPending();
    EXPECT_EQ(text("FinalPositionText"), "Your Position: 42");

    // The list: "Loading ..." at once through the connections, then the lines.
    mService->setList("AAA   300\n\nBBB   200\nCCC   100\n");
    OnlineHighscore::updateOnlineHighscore();
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(text("AttrOnlineHighscoreText" + std::to_string(i)), "Loading ...");
        EXPECT_EQ(text("OnlineHighscoreText" + std::to_string(i)), "Loading ...");
    }
    settle();
    std::vector<std::string> lines = {"AAA   300", "BBB   200", "CCC   100"};
    lines.resize(10);
    EXPECT_EQ(onlineLines(), lines);

    requests = mService->requests();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests.at(0).toObject().value("method").toString(), "GET");
    EXPECT_EQ(requests.at(0).toObject().value("path").toString(), "/toruna/highscore/");
    EXPECT_EQ(requests.at(0).toObject().value("query").toString(), "getposition=1&score=4242&version=1.0");
    EXPECT_EQ(requests.at(1).toObject().value("query").toString(), "ingame=true&limit=10&version=1.0");
}

TEST_F(OnlineHighscoreTest, FaultsShowNothingWrongAndNothingHangs)
{
    struct Case
    {
        const char* mode;
        const char* logged; // in the warnings of the failed requests
        bool timesOut;      // short time-outs for this one, so the test does not wait long
    };
    const std::vector<Case> cases = {
        {"hang", "timed out", true},
        {"drip", "timed out", true},
        {"error", "HTTP status 500", false},
        {"garbage", "is no", false},
        {"huge", "longer than 65536 bytes", false},
        {"huge-stream", "longer than 65536 bytes", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        if (c.timesOut)
            OnlineHighscore::setTimeouts(500ms, 1500ms);
        else
            OnlineHighscore::setTimeouts(kPatientConnect, kPatientTotal);
        mService->setMode(c.mode, 0.2);
        mService->clear();
        CapturedStdout out;
        askForAllAndSeeNothing();
        EXPECT_EQ(out.count("Warning: OnlineHighscore::"), c.mode == std::string("garbage") ? 2 : 3) << out.text();
        EXPECT_GE(out.count(c.logged), 2) << out.text();
        mService->setMode("normal");
        EXPECT_EQ(mService->requests().size(), 3);
    }

    // A page that does not exist: the error page is not shown as a position or a line.
    pointAt("http://127.0.0.1:" + std::to_string(mService->port()) + "/elsewhere/");
    {
        CapturedStdout out;
        OnlineHighscore::updateHighscorePosition(1);
        OnlineHighscore::updateOnlineHighscore();
        settle();
        EXPECT_EQ(text("FinalPositionText"), "Your Position: ");
        EXPECT_EQ(onlineLines(), kNoLines);
        EXPECT_EQ(out.count("HTTP status 404"), 2) << out.text();
    }

    // Slow, but within the time-out: the answer counts.
    OnlineHighscore::setTimeouts(kPatientConnect, kPatientTotal);
    pointAt(mService->baseUrl());
    mService->setMode("slow", 1.0);
    OnlineHighscore::updateHighscorePosition(1);
    settle();
    EXPECT_EQ(text("FinalPositionText"), "Your Position: 7");

    // Down: nothing listens on the port any more.
    mService->stop();
    CapturedStdout out;
    askForAllAndSeeNothing();
    EXPECT_EQ(out.count("Warning: OnlineHighscore::"), 3) << out.text();
}

TEST_F(OnlineHighscoreTest, ALateAnswerDoesNotReplaceANewerOne)
{
    // The first request is answered slowly, the second at once: the first answer
    // arrives last and is dropped. (Should the machine be too busy to answer the
    // second within the delay, the answers arrive in order and the newer one
    // shows all the same.)
    auto waitForRequests = [&](int count) {
        const auto deadline = std::chrono::steady_clock::now() + kRequestsEnd;
        while (mService->requests().size() < count && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(10ms);
        ASSERT_EQ(mService->requests().size(), count);
    };
    mService->setPosition("1");
    mService->setList("OLD 1\n");
    mService->setMode("slow", 2.0);
    OnlineHighscore::updateHighscorePosition(1);
    OnlineHighscore::updateOnlineHighscore();
    waitForRequests(2);
    mService->setMode("normal");
    mService->setPosition("2");
    mService->setList("NEW 2\n");
    OnlineHighscore::updateHighscorePosition(2);
    OnlineHighscore::updateOnlineHighscore();
    settle();
    EXPECT_EQ(text("FinalPositionText"), "Your Position: 2");
    EXPECT_EQ(text("OnlineHighscoreText0"), "NEW 2");
}

TEST_F(OnlineHighscoreTest, BaseUrlComesFromTheUserFileOrTheServiceFile)
{
    CapturedStdout out;
    // The user's file: its first line, trimmed, read again at every request.
    pointAt("  " + mService->baseUrl() + " \t\nsecond line");
    EXPECT_EQ(getHighscoreURL(), mService->baseUrl());
    pointAt("http://127.0.0.1:1/other/");
    EXPECT_EQ(getHighscoreURL(), "http://127.0.0.1:1/other/");
    EXPECT_EQ(out.count("Debug:   WAAA: " + mService->baseUrl() + "\n"), 1) << out.text();
    EXPECT_EQ(out.count("Debug:   WAAA: http://127.0.0.1:1/other/\n"), 1);

    // An empty first line means the default; the file is still read next time.
    pointAt("");
    EXPECT_EQ(getHighscoreURL(), "http://localhost:8642/toruna/highscore/");
    pointAt("HTTPS://secure.example.invalid/");
    EXPECT_EQ(getHighscoreURL(), "HTTPS://secure.example.invalid/");

    // A password in the URL is not logged.
    pointAt("http://player:secret@127.0.0.1:1/x/");
    EXPECT_EQ(getHighscoreURL(), "http://player:secret@127.0.0.1:1/x/");
    EXPECT_EQ(out.count("secret"), 0);
    EXPECT_EQ(out.count("Debug:   WAAA: http://***@127.0.0.1:1/x/\n"), 1) << out.text();

    // Without the file the default is taken for the rest of the run.
    std::filesystem::remove(folder() / "highscore_url");
    EXPECT_EQ(getHighscoreURL(), "http://localhost:8642/toruna/highscore/");
    pointAt(mService->baseUrl());
    EXPECT_EQ(getHighscoreURL(), "http://localhost:8642/toruna/highscore/");
    EXPECT_EQ(out.count("Debug:   WAAA: http://localhost:8642/toruna/highscore/\n"), 3);
}

TEST_F(OnlineHighscoreTest, OnlyHttpAndHttpsUrlsAreUsed)
{
    const std::vector<std::string> refused = {
        "file:///etc/passwd", "ftp://127.0.0.1/", "gopher://127.0.0.1:70/", "127.0.0.1:8642/toruna/highscore/",
        "http://", "http:///path", "http://host with blank/", "javascript:alert(1)", "dict://127.0.0.1:11211/",
        std::string("http://127.0.0.1/\x01x"), "http://127.0.0.1/" + std::string(5000, 'x'),
    };
    for (const std::string& line : refused) {
        SCOPED_TRACE(line);
        EXPECT_FALSE(HighscoreUrl::accept(line));
        pointAt(line);
        CapturedStdout out;
        askForAllAndSeeNothing();
        EXPECT_EQ(out.count("is no http or https URL; no highscore request is made"), 3) << out.text();
    }
    EXPECT_EQ(mService->requests().size(), 0);

    // A service file that cannot be read: no default service, nothing is sent.
    std::filesystem::remove(folder() / "highscore_url");
    HighscoreUrl::forget();
    CapturedStdout out;
    HighscoreService::load((mHome / "missing").string());
    EXPECT_EQ(out.count("Error:   HighscoreService::load: cannot read"), 1) << out.text();
    OnlineHighscore::submitHighscore(5, "X", 1.0f, false);
    EXPECT_EQ(out.count("no highscore service, the score is not sent"), 1) << out.text();
    EXPECT_EQ(HighscoreWorkers::running(), 0u);
}

TEST_F(OnlineHighscoreTest, AnythingButAFileAtTheUrlFileIsRefusedWithoutWaiting)
{
    // Each of these, put where the URL file belongs, is refused with a log line:
    // a FIFO would keep the main thread waiting in open() (nobody writes) or in
    // read() (a writer holds it open and writes nothing).
    const std::filesystem::path urlFile = folder() / "highscore_url";
    const std::filesystem::path elsewhere = mHome / "fifo";
    int heldWriter = -1;
    struct Case
    {
        const char* what;
        std::function<void()> make;
    };
    const std::vector<Case> cases = {
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(urlFile.c_str(), 0600), 0); }},
        {"a FIFO a writer holds open",
         [&] {
             ASSERT_EQ(::mkfifo(urlFile.c_str(), 0600), 0);
             heldWriter = ::open(urlFile.c_str(), O_RDWR | O_CLOEXEC);
             ASSERT_GE(heldWriter, 0);
         }},
        {"a link to a FIFO",
         [&] {
             ASSERT_EQ(::mkfifo(elsewhere.c_str(), 0600), 0);
             std::filesystem::create_symlink(elsewhere, urlFile);
         }},
        {"a folder", [&] { std::filesystem::create_directory(urlFile); }},
        {"a device", [&] { std::filesystem::create_symlink("/dev/null", urlFile); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(urlFile);
        std::filesystem::remove(elsewhere);
        c.make();
        HighscoreUrl::forget();
        CapturedStdout out;
        auto url = std::async(std::launch::async, [] { return getHighscoreURL(); });
        const bool answered = url.wait_for(60s) == std::future_status::ready;
        if (!answered) {
            // Lets the waiting open() or read() come to an end, so that the test can.
            const int unblock = ::open(urlFile.c_str(), O_RDWR | O_CLOEXEC);
            if (unblock >= 0)
                ::close(unblock);
        }
        if (heldWriter >= 0) {
            ::close(heldWriter);
            heldWriter = -1;
        }
        ASSERT_TRUE(answered) << "reading " << c.what << " at " << urlFile << " kept the caller waiting";
        EXPECT_EQ(url.get(), "");
        EXPECT_EQ(out.count("Error:   getHighscoreURL: " + urlFile.string() +
                            " is not a file; no highscore request is made"),
                  1)
            << out.text();
        askForAllAndSeeNothing();
    }
    EXPECT_EQ(mService->requests().size(), 0);

    // A file in its place again: it counts at the next request.
    std::filesystem::remove(urlFile);
    pointAt(mService->baseUrl());
    EXPECT_EQ(getHighscoreURL(), mService->baseUrl());
}

TEST_F(OnlineHighscoreTest, ShutdownEndsLookUpsAndGivesSubmissionsAWhile)
{
    // A submission within its time at the end is delivered.
    OnlineHighscore::setTimeouts(500ms, 60000ms);
    mService->setMode("slow", 0.3);
    {
        CapturedStdout out;
        OnlineHighscore::submitHighscore(1, "X", 1.0f, false);
        EXPECT_TRUE(OnlineHighscore::shutdown(60s));
        EXPECT_EQ(HighscoreWorkers::running(), 0u);
        MainThreadQueue::runPending();
        EXPECT_EQ(out.count("Warning: OnlineHighscore::"), 0) << out.text();
        EXPECT_EQ(mService->requests().size(), 1);
    }

    // A service that never answers: the position and list requests end at once; the
    // submission, whose own time-out is far off, is given up after its grace.
    OnlineHighscore::initialize();
    mService->clear();
    mService->setMode("hang");
    CapturedStdout out;
    OnlineHighscore::updateHighscorePosition(1);
    OnlineHighscore::updateOnlineHighscore();
    OnlineHighscore::submitHighscore(1, "X", 1.0f, false);
    EXPECT_EQ(HighscoreWorkers::running(), 3u);
    EXPECT_TRUE(OnlineHighscore::shutdown(200ms));
    EXPECT_EQ(HighscoreWorkers::running(), 0u);
    EXPECT_EQ(out.count("Warning: OnlineHighscore::shutdown: 1 score submission(s) not delivered within 200 ms of "
                        "the end; given up (the score is kept in the local table)"),
              1)
        << out.text();
    MainThreadQueue::runPending();
    EXPECT_EQ(out.count("cancelled"), 3) << out.text();
    EXPECT_EQ(out.count("timed out"), 0) << out.text();
    EXPECT_EQ(text("FinalPositionText"), "Your Position: ");

    // A new start sets libcurl up again.
    mService->setMode("normal");
    OnlineHighscore::initialize();
    OnlineHighscore::updateHighscorePosition(1);
    settle();
    EXPECT_EQ(text("FinalPositionText"), "Your Position: 7");
}
