/*
 * Looks up a setting by key in AttributeManager: its value attribute under the key itself and its
 * descriptor under the key plus "DataDescriptor". Both go to ComboBoxAttributeDataController. A
 * failed lookup logs a warning and passes null, which the base treats as having no options.
 */
#include "GUI/ComboBoxOptionDataController.h"

#include "Kit/Utils/Log.h"
#include "Settings/AttributeManager.h"
#include "Settings/DataDescriptor.h"

namespace GUI {

namespace {

template <typename T>
std::shared_ptr<Enum<T>> optionsOf(const std::string& key)
{
    auto descriptor = AttributeManager::get<std::shared_ptr<DataDescriptor<T>>>(key + "DataDescriptor");
    // The descriptor's value must be an Enum<T>; a descriptor holding any other kind gives null,
    // the same as no descriptor.
    auto options = descriptor ? std::dynamic_pointer_cast<Enum<T>>(descriptor->value) : nullptr;
    if (!options)
        Kit::Utils::warning() << "ComboBoxOptionDataController: setting \"" << key
                              << "\" has no option list; it offers no options" << std::endl;
    return options;
}

template <typename T>
typename Attribute<T>::Shared valueOf(const std::string& key)
{
    // Null when the key holds a value of another type, which the warning below reports.
    auto attribute = AttributeManager::get<T>(key);
    if (!attribute)
        Kit::Utils::warning() << "ComboBoxOptionDataController: \"" << key
                              << "\" holds a value of another type; it offers no options" << std::endl;
    return attribute;
}

} // namespace

template <typename T>
ComboBoxOptionDataController<T>::ComboBoxOptionDataController(const std::string& key)
    : ComboBoxAttributeDataController<T>(valueOf<T>(key), optionsOf<T>(key))
{
}

template class ComboBoxOptionDataController<bool>;
template class ComboBoxOptionDataController<int>;
template class ComboBoxOptionDataController<float>;
template class ComboBoxOptionDataController<Resolution>;

} // namespace GUI
