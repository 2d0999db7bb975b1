#pragma once

#include "Settings/Attribute.h"
#include "Settings/AttributeConnection.h"
#include "Settings/IAttribute.h"
#include "Settings/IAttributeConnection.h"
#include "Settings/MemberFunctionBinding.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

// The process-wide registry of attributes by name, and of the one-way connections
// between them. A name belongs to one value type for the whole run.
class AttributeManager
{
public:
    AttributeManager() = delete;

    // The attribute of that name, made with T's zero value when absent. An empty name
    // makes a new attribute of its own, named "Attribute " and its id. A name that
    // holds another value type yields null.
    template <typename T>
    static typename Attribute<T>::Shared get(const std::string& name)
    {
        auto& attributes = registry().attributes;
        if (!name.empty()) {
            auto found = attributes.find(name);
            if (found != attributes.end())
                return std::dynamic_pointer_cast<Attribute<T>>(found->second);
        }
        const std::uint32_t id = registry().nextId++;
        std::string newName = name.empty() ? generatedName(id) : name;
        typename Attribute<T>::Shared attribute(new Attribute<T>(id, newName));
        attributes[newName] = attribute;
        return attribute;
    }

    // Makes the text attribute `target` follow the attribute `source`: connection
    // class C is built from both and bound to the source's change signal, and the
    // source is announced once, so the target holds the converted value at once.
    // A pair that is connected already is left as it is. A connection of a name to
    // itself, one that would close a cycle, or one whose names hold other value
    // types is refused with a warning.
    template <typename S, typename T, typename C = AttributeConnection<S, T>>
    static void connect(const std::string& source, const std::string& target)
    {
        auto& connections = registry().connections;
        const std::pair<std::string, std::string> key(source, target);
        if (connections.count(key) != 0)
            return;
        if (!mayConnect(source, target))
            return;

        auto sourceAttribute = get<S>(source);
        auto targetAttribute = get<T>(target);
        if (!sourceAttribute || !targetAttribute) {
            warnTypeMismatch(source, target);
            return;
        }

        auto connection = std::make_shared<C>(sourceAttribute, targetAttribute);
        sourceAttribute->changed.connect(Signals::bind<C>(connection.get(), &C::sourceChanged));
        connections[key] = connection;
        sourceAttribute->set(sourceAttribute->value);
    }

    // Number of attributes made so far in this run.
    static std::uint32_t createdCount() { return registry().nextId; }

private:
    struct Registry
    {
        // Declared in this order so that the connections go first at exit.
        std::map<std::string, std::shared_ptr<IAttribute>> attributes;
        std::map<std::pair<std::string, std::string>, std::shared_ptr<IAttributeConnection>> connections;
        std::uint32_t nextId = 0;
    };

    static Registry& registry();
    static std::string generatedName(std::uint32_t id);
    static bool mayConnect(const std::string& source, const std::string& target);
    static void warnTypeMismatch(const std::string& source, const std::string& target);
};
