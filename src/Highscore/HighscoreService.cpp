/*
 * Keeps the service configuration in one function-local optional. config() fills it lazily from
 * the file "highscore_service", load() fills it directly, and forget() empties it so that the next
 * config() reads the file again. parse() only turns text into a Config and stores nothing.
 */
#include "Highscore/HighscoreService.h"

#include "Kit/Utils/Log.h"

#include <fstream>
#include <optional>

namespace {

std::optional<HighscoreService::Config>& current()
{
    static std::optional<HighscoreService::Config> sConfig;
    return sConfig;
}

std::string trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

} // namespace

const HighscoreService::Config& HighscoreService::config()
{
    if (!current())
        load("highscore_service");
    return *current();
}

void HighscoreService::load(const std::string& path)
{
    std::ifstream file(path);
    if (!file) {
        Kit::Utils::error() << "HighscoreService::load: cannot read " << path
                            << ", no highscore service is known" << std::endl;
        // An empty Config is stored, so later config() calls do not try the file again.
        current() = Config{};
        return;
    }
    current() = parse(file, path);
}

HighscoreService::Config HighscoreService::parse(std::istream& stream, const std::string& path)
{
    Config config;
    std::string line;
    int number = 0;
    while (std::getline(stream, line)) {
        // Every line is counted, comments and blank lines included, so warnings give the file's
        // own line numbers.
        ++number;
        line = trimmed(line);
        if (line.empty() || line[0] == '#')
            continue;
        const auto blank = line.find_first_of(" \t");
        const std::string key = line.substr(0, blank);
        // A key with no value gets an empty value; when a key appears more than once, its last
        // value is kept.
        const std::string value = blank == std::string::npos ? std::string() : trimmed(line.substr(blank));
        if (key == "url")
            config.url = value;
        else if (key == "password")
            config.password = value;
        else
            Kit::Utils::warning() << "HighscoreService::parse: " << path << " line " << number << ": unknown key \""
                                  << key << "\"" << std::endl;
    }
    return config;
}

void HighscoreService::forget()
{
    current().reset();
}
