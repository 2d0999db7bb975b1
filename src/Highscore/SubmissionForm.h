#pragma once

#include "Highscore/FormEncoding.h"
#include "Highscore/HighscoreSubmission.h"

#include <string>

// The form of a submission, in the order the service reads it: submit, user, pw,
// score, seconds, cheater, release, release_version, git_sha1, gpuprofiler, extra
// and hwconf, the checksum over name, score, seconds and release tag.
class SubmissionForm
{
public:
    SubmissionForm() = delete;

    static FormEncoding::Items items(const HighscoreSubmission& submission);

    // The encoded body.
    static std::string body(const HighscoreSubmission& submission);

    // The duration with six significant digits and no trailing zeros ("3.5",
    // "1.23457e+06"), the same in every locale.
    static std::string seconds(float seconds);
};
