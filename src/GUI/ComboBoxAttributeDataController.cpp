/*
 * Binds a combo box to a value attribute and an Enum list of (label, value) pairs. Every accessor
 * bounds its index with size(), which is 0 without an option list, so a null list acts as an empty
 * one. The explicit instantiations at the end provide the bool, int, float and Resolution
 * versions.
 */
#include "GUI/ComboBoxAttributeDataController.h"

namespace GUI {

template <typename T>
ComboBoxAttributeDataController<T>::ComboBoxAttributeDataController(typename Attribute<T>::Shared attribute,
                                                                    std::shared_ptr<Enum<T>> options)
    : mAttribute(std::move(attribute)), mOptions(std::move(options))
{
}

template <typename T>
std::vector<std::string> ComboBoxAttributeDataController<T>::getStrings()
{
    std::vector<std::string> labels;
    if (mOptions)
        for (const auto& item : mOptions->items)
            labels.push_back(item.first);
    return labels;
}

template <typename T>
std::string ComboBoxAttributeDataController<T>::getString(unsigned int index)
{
    // Any index at or beyond size(), kNoSelection included, yields an empty label.
    return index < size() ? mOptions->items[index].first : std::string();
}

template <typename T>
unsigned int ComboBoxAttributeDataController<T>::getSelectedIndex()
{
    if (!mAttribute)
        return kNoSelection;
    // Linear search where the first match wins: two options with the same value both report the
    // lower index.
    for (unsigned int i = 0; i < size(); ++i)
        if (mOptions->items[i].second == mAttribute->value)
            return i;
    return kNoSelection;
}

template <typename T>
void ComboBoxAttributeDataController<T>::setSelectedIndex(unsigned int index)
{
    // Out-of-range indices, kNoSelection among them, leave the attribute untouched.
    if (mAttribute && index < size())
        mAttribute->set(mOptions->items[index].second);
}

template <typename T>
unsigned int ComboBoxAttributeDataController<T>::size()
{
    return mOptions ? static_cast<unsigned int>(mOptions->items.size()) : 0u;
}

template class ComboBoxAttributeDataController<bool>;
template class ComboBoxAttributeDataController<int>;
template class ComboBoxAttributeDataController<float>;
template class ComboBoxAttributeDataController<Resolution>;

} // namespace GUI
