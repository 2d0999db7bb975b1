#pragma once

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace Bind {

class Callable;

// The script class of one native type: its script name and its members in the
// order of registration. Scripts reach it as SLB.<script name>.
class ClassInfo
{
public:
    struct Member {
        std::string name;
        std::shared_ptr<const Callable> call;
    };
    struct Property {
        std::string name;
        std::shared_ptr<const Callable> get;
        std::shared_ptr<const Callable> set;
    };

    explicit ClassInfo(const std::type_info& type) : mType(type) {}

    const std::type_info& type() const { return mType; }
    const std::string& scriptName() const { return mScriptName; }
    void setScriptName(const std::string& name) { mScriptName = name; }

    // A member of a name the class already has replaces it in its place.
    void addMember(const std::string& name, std::shared_ptr<const Callable> call);
    void addProperty(const std::string& name, std::shared_ptr<const Callable> get,
                     std::shared_ptr<const Callable> set);

    const std::vector<Member>& members() const { return mMembers; }
    const std::vector<Property>& properties() const { return mProperties; }

private:
    const std::type_info& mType;
    std::string mScriptName;
    std::vector<Member> mMembers;
    std::vector<Property> mProperties;
};

} // namespace Bind
