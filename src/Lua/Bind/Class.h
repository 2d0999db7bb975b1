#pragma once

#include "Lua/Bind/ClassRegistry.h"
#include "Lua/Bind/MemberCall.h"
#include "Lua/Bind/PropertyAccess.h"

#include <memory>
#include <string>
#include <typeinfo>

namespace Bind {

// Registers the native type T as a script class and adds its members:
//
//     Bind::Class<Track>("Track")
//         .method("getType", &Track::getType)
//         .method("getColor", &checkedColor);   // a function taking the Track first
//
// Registering a type again keeps its members and adds the new ones. Scripts
// cannot construct objects of any class: they get them from the game.
template <class T>
class Class
{
public:
    explicit Class(const std::string& scriptName, ClassRegistry& registry = ClassRegistry::defaultRegistry())
        : mInfo(registry.classOf(typeid(T)))
    {
        mInfo.setScriptName(scriptName);
    }

    template <class R, class... A>
    Class& method(const std::string& name, R (T::*target)(A...))
    {
        return add<MemberCall<T, R, A...>>(name, target);
    }

    template <class R, class... A>
    Class& method(const std::string& name, R (T::*target)(A...) const)
    {
        return add<MemberCall<T, R, A...>>(name, target);
    }

    // A method made of a function that takes the object first (to check what
    // the script passes before the game sees it).
    template <class R, class... A>
    Class& method(const std::string& name, R (*target)(T&, A...))
    {
        return add<MemberCall<T, R, A...>>(name, target);
    }

    template <class R, class... A>
    Class& method(const std::string& name, R (*target)(const T&, A...))
    {
        return add<MemberCall<T, R, A...>>(name, target);
    }

    template <class R, class... A>
    Class& staticFunction(const std::string& name, R (*target)(A...))
    {
        return add<StaticCall<R, A...>>(name, target);
    }

    template <class V>
    Class& property(const std::string& name, V T::*member)
    {
        mInfo.addProperty(name, std::make_shared<PropertyGet<T, V>>(member),
                          std::make_shared<PropertySet<T, V>>(member));
        return *this;
    }

private:
    template <class Call, class Target>
    Class& add(const std::string& name, Target target)
    {
        mInfo.addMember(name, std::make_shared<Call>(typename Call::Target(target)));
        return *this;
    }

    ClassInfo& mInfo;
};

} // namespace Bind
