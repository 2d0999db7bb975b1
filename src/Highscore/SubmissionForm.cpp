/*
 * Turns a submission into the ordered form items and encodes them with FormEncoding. The score and
 * the duration are formatted once and used both as their own fields and in the hwconf checksum, so
 * the checksum covers exactly the text that is sent.
 */
#include "Highscore/SubmissionForm.h"

#include "Highscore/Adler32.h"
#include "Highscore/HighscoreRelease.h"

#include <charconv>

std::string SubmissionForm::seconds(float seconds)
{
    char text[64];
    // General format with precision 6 never needs more than a few dozen characters, so the buffer
    // holds it. The result is built from text up to result.ptr, because to_chars writes no
    // terminating null.
    const auto result = std::to_chars(text, text + sizeof text, static_cast<double>(seconds),
                                      std::chars_format::general, 6);
    return std::string(text, result.ptr);
}

FormEncoding::Items SubmissionForm::items(const HighscoreSubmission& submission)
{
    // Formatted here and reused. For example, score 1200 and 3.5 seconds give "1200" and "3.5" in
    // their fields and in the checksummed text.
    const std::string score = std::to_string(submission.score);
    const std::string duration = seconds(submission.seconds);
    return {
        {"submit", "true"},
        {"user", submission.name},
        {"pw", submission.password},
        {"score", score},
        {"seconds", duration},
        {"cheater", submission.cheater ? "1" : "0"},
        // Named the other way round since the service's first day; it relies on it.
        {"release", submission.cheatsActive ? "True" : "False"},
        {"release_version", HighscoreRelease::kTag},
        {"git_sha1", HighscoreRelease::kBuild},
        {"gpuprofiler", submission.profile},
        {"extra", submission.statistics},
        {"hwconf", adler32(submission.name + score + duration + HighscoreRelease::kTag)},
    };
}

std::string SubmissionForm::body(const HighscoreSubmission& submission)
{
    return FormEncoding::encode(items(submission));
}
