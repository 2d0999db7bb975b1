#pragma once

#include <string>
#include <typeinfo>

namespace Bind {

// A readable name of a native type ("Entity", "std::vector<float, ...>"), as the
// error texts name the classes a script cannot use.
std::string readableTypeName(const std::type_info& type);

} // namespace Bind
