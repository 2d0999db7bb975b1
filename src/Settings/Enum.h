#pragma once

#include "Settings/DataDescriptor.h"

#include <string>
#include <utility>
#include <vector>

// The options of a setting: (label, value) pairs in the order they were added. The
// option combo boxes show the labels and store the values.
template <typename T>
class Enum : public DataDescriptor<T>
{
public:
    using Item = std::pair<std::string, T>;

    Enum<T>* add(const std::string& label, const T& value)
    {
        items.emplace_back(label, value);
        return this;
    }

    std::vector<Item> items;
};
