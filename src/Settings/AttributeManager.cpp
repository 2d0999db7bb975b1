/*
 * Keeps the single registry that AttributeManager's templates use and refuses links that would
 * make connected attributes feed back into themselves. The cycle check walks the existing links
 * outward from the new target before connect builds anything, so a refused pair leaves the
 * registry unchanged.
 */
#include "Settings/AttributeManager.h"

#include "Kit/Utils/Log.h"

#include <set>
#include <vector>

AttributeManager::Registry& AttributeManager::registry()
{
    // A function-local static is built on first use, so a call made during another object's static
    // initialisation still finds a ready registry.
    static Registry sRegistry;
    return sRegistry;
}

std::string AttributeManager::generatedName(std::uint32_t id)
{
    // For example, id 7 gives "Attribute 7".
    return "Attribute " + std::to_string(id);
}

bool AttributeManager::mayConnect(const std::string& source, const std::string& target)
{
    if (source == target) {
        Kit::Utils::warning() << "AttributeManager::connect: \"" << source
                              << "\" cannot follow itself; not connected." << std::endl;
        return false;
    }

    // The new link source -> target closes a cycle when source can already be reached
    // from target along the existing links.
    const auto& connections = registry().connections;
    // `seen` keeps each name from being expanded twice, so the walk ends even when several links
    // lead to the same name.
    std::set<std::string> seen{target};
    std::vector<std::string> open{target};
    while (!open.empty()) {
        const std::string name = open.back();
        open.pop_back();
        // The keys are (source, target) pairs in sorted order, and the empty string sorts first,
        // so lower_bound lands on the first link leaving `name`. The loop stops at the first pair
        // with another source.
        for (auto it = connections.lower_bound({name, std::string()});
             it != connections.end() && it->first.first == name; ++it) {
            const std::string& next = it->first.second;
            // For example, with the links a -> b and b -> c, connecting c -> a starts at a,
            // reaches b and then c, which is the source, so the link is refused.
            if (next == source) {
                Kit::Utils::warning() << "AttributeManager::connect: \"" << source << "\" -> \"" << target
                                      << "\" would close a cycle of connections; not connected." << std::endl;
                return false;
            }
            if (seen.insert(next).second)
                open.push_back(next);
        }
    }
    return true;
}

void AttributeManager::warnTypeMismatch(const std::string& source, const std::string& target)
{
    Kit::Utils::warning() << "AttributeManager::connect: \"" << source << "\" or \"" << target
                          << "\" holds a value of another type; not connected." << std::endl;
}
