/*
 * Locates the assembled data at TORUNA_TEST_DATA_DIR, reads files whole as binary strings, and
 * runs a generator tool through the shell into a folder named generated-<name> under HOME, or
 * under /tmp when HOME is unset.
 */
#include "DataFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace DataFolder {

std::filesystem::path root() { return TORUNA_TEST_DATA_DIR; }

std::string read(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

std::filesystem::path generateInto(const std::string& tool, const std::string& name, const std::string& extraArgs)
{
    const char* home = std::getenv("HOME");
    const std::filesystem::path folder = std::filesystem::path(home ? home : "/tmp") / ("generated-" + name);
    // The folder is cleared first, so output left by an earlier run cannot pass a comparison.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string command = "'" + tool + "' '" + folder.string() + "' " + extraArgs;
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return folder;
}

}
