#pragma once

// What the game tells the highscore service about its build. Both texts are fixed
// for a release line and stay as they are: the service groups scores by them, and
// the release tag is mixed into every submission's checksum.
namespace HighscoreRelease {

// The release tag, sent with every request.
inline constexpr const char* kTag = "1.0";

// The build identifier (the revision name of this release line), sent with a submission.
inline constexpr const char* kBuild = "7c3e91d04ab2f6e8d5c1903b7a24e6f1c8d05b9a";

} // namespace HighscoreRelease
