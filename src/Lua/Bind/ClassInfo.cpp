/*
 * Keeps a class's members and properties unique by name through linear searches, so registering a
 * name again replaces its entry in place and registration order holds.
 */
#include "Lua/Bind/ClassInfo.h"

#include <algorithm>
#include <utility>

namespace Bind {

void ClassInfo::addMember(const std::string& name, std::shared_ptr<const Callable> call)
{
    auto same = std::find_if(mMembers.begin(), mMembers.end(), [&](const Member& m) { return m.name == name; });
    if (same != mMembers.end())
        same->call = std::move(call);
    else
        mMembers.push_back(Member{name, std::move(call)});
}

void ClassInfo::addProperty(const std::string& name, std::shared_ptr<const Callable> get,
                            std::shared_ptr<const Callable> set)
{
    auto same =
        std::find_if(mProperties.begin(), mProperties.end(), [&](const Property& p) { return p.name == name; });
    // A replaced property keeps its position but takes both the new getter and the new setter.
    if (same != mProperties.end()) {
        same->get = std::move(get);
        same->set = std::move(set);
    } else {
        mProperties.push_back(Property{name, std::move(get), std::move(set)});
    }
}

} // namespace Bind
