/*
 * Keeps one process-wide, mutex-guarded list of named release functions. Adding a name already
 * listed replaces its function but keeps its place. releaseAll() calls the functions from last to
 * first registered and leaves the list as it is.
 */
#include "Kit/Resource/ReleaseRegistry.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

namespace Kit::Resource {

namespace {

struct Entries
{
    std::mutex mutex;
    std::vector<std::pair<std::string, std::function<void()>>> list;
};

Entries& entries()
{
    // A function-local static is built on first call, so registrations made from other static
    // initialisers find it ready.
    static Entries sEntries;
    return sEntries;
}

auto findEntry(Entries& all, const std::string& name)
{
    return std::find_if(all.list.begin(), all.list.end(),
                        [&name](const auto& entry) { return entry.first == name; });
}

} // namespace

void ReleaseRegistry::add(const std::string& name, std::function<void()> release)
{
    // An empty function registers nothing.
    if (!release)
        return;
    Entries& all = entries();
    std::lock_guard lock(all.mutex);
    auto found = findEntry(all, name);
    if (found != all.list.end())
        found->second = std::move(release);
    else
        all.list.emplace_back(name, std::move(release));
}

void ReleaseRegistry::remove(const std::string& name)
{
    Entries& all = entries();
    std::lock_guard lock(all.mutex);
    auto found = findEntry(all, name);
    if (found != all.list.end())
        all.list.erase(found);
}

bool ReleaseRegistry::contains(const std::string& name)
{
    Entries& all = entries();
    std::lock_guard lock(all.mutex);
    return findEntry(all, name) != all.list.end();
}

std::size_t ReleaseRegistry::releaseAll()
{
    // A copy: a release function may register or remove entries.
    std::vector<std::pair<std::string, std::function<void()>>> copy;
    {
        Entries& all = entries();
        std::lock_guard lock(all.mutex);
        copy = all.list;
    }
    // The mutex is no longer held here, so a release function can call add() or remove() without
    // locking against itself. Entries stay listed, so calling releaseAll() again runs them all
    // again.
    for (auto entry = copy.rbegin(); entry != copy.rend(); ++entry)
        entry->second();
    return copy.size();
}

} // namespace Kit::Resource
