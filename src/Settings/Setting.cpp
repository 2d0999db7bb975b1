/*
 * Ties a setting record to the registry attributes named by its key and by the key plus
 * "DataDescriptor". Each attribute change is forwarded to the record's own signal. The constructor
 * connects the bindings and the destructor removes them, because the attributes outlive the
 * record.
 */
#include "Settings/Setting.h"

#include "Kit/Utils/Log.h"
#include "Settings/AttributeManager.h"
#include "Settings/Resolution.h"

template <typename T>
Setting<T>::Setting(const std::string& key)
    : key(key)
{
    // For example, the key "GAME_FPS" gives "GAME_FPSDataDescriptor".
    const std::string descriptorName = key + "DataDescriptor";
    attribute = AttributeManager::get<T>(key);
    descriptorAttribute = AttributeManager::get<Descriptor>(descriptorName);
    if (!attribute) {
        Kit::Utils::warning() << "Setting: \"" << key
                              << "\" already names a value of another type; this setting is kept apart." << std::endl;
        // Only the value attribute decides mBound. A descriptor that is kept apart still lets the
        // value be saved.
        mBound = false;
        // An empty name always makes a new attribute with a generated name, so this record's value
        // can no longer clash with the name held by the other type.
        attribute = AttributeManager::get<T>(std::string());
    }
    if (!descriptorAttribute) {
        Kit::Utils::warning() << "Setting: \"" << descriptorName
                              << "\" already names a value of another type; the options are kept apart." << std::endl;
        descriptorAttribute = AttributeManager::get<Descriptor>(std::string());
    }
    // Connecting happens only after both fallbacks, so each binding is attached to the attribute
    // the record finally keeps.
    attribute->changed.connect(Signals::bind<Setting>(this, &Setting::attributeChanged));
    descriptorAttribute->changed.connect(Signals::bind<Setting>(this, &Setting::descriptorChanged));
}

template <typename T>
Setting<T>::~Setting()
{
    // A fresh binding of the same object and function compares equal to the one connected in the
    // constructor, so it removes exactly that entry.
    attribute->changed.disconnect(Signals::bind<Setting>(this, &Setting::attributeChanged));
    descriptorAttribute->changed.disconnect(Signals::bind<Setting>(this, &Setting::descriptorChanged));
}

template <typename T>
void Setting<T>::attributeChanged(const T& value)
{
    valueSignal(value);
}

template <typename T>
void Setting<T>::descriptorChanged(const Descriptor& descriptor)
{
    descriptorSignal(descriptor);
}

// The bodies live in this file, so only these five value types can be used. A new type needs a
// line here and a matching extern declaration in the header.
template class Setting<int>;
template class Setting<unsigned int>;
template class Setting<bool>;
template class Setting<float>;
template class Setting<Resolution>;
