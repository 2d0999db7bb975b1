#pragma once
#include <filesystem>
#include <string>

// Access to the assembled data folder and to fresh runs of the generators.
namespace DataFolder {
std::filesystem::path root();
std::string read(const std::filesystem::path& path);
// Runs a generator into a new empty folder below the test's temporary space and
// returns that folder; fails the test when the generator fails.
std::filesystem::path generateInto(const std::string& tool, const std::string& name, const std::string& extraArgs = "");
}
