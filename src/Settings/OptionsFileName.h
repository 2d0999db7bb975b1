#pragma once

#include <string>

// The start of every settings file name: the per-user folder followed by
// "/settings."; a store appends its type tag. Creates the folder when it is missing.
// Without a home folder the answer is empty and the stores keep their values in
// memory; the first such call says so once on the warning channel.
std::string getOptionsFileName();
