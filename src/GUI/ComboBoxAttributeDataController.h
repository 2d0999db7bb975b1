#pragma once

#include "GUI/ComboBoxDataControllerBase.h"
#include "Settings/Attribute.h"
#include "Settings/Enum.h"
#include "Settings/Resolution.h"

#include <memory>

namespace GUI {

// Options over a value attribute: the option list holds (label, value) pairs; the
// selected option is the first whose value equals the attribute's (exactly, also for
// floats), and selecting one sets the attribute to its value and notifies. A missing
// option list or attribute counts as an empty list.
template <typename T>
class ComboBoxAttributeDataController : public ComboBoxDataControllerBase
{
public:
    ComboBoxAttributeDataController(typename Attribute<T>::Shared attribute, std::shared_ptr<Enum<T>> options);

    std::vector<std::string> getStrings() override;
    std::string getString(unsigned int index) override;
    unsigned int getSelectedIndex() override;
    void setSelectedIndex(unsigned int index) override;
    unsigned int size() override;

    typename Attribute<T>::Shared mAttribute;
    std::shared_ptr<Enum<T>> mOptions;
};

extern template class ComboBoxAttributeDataController<bool>;
extern template class ComboBoxAttributeDataController<int>;
extern template class ComboBoxAttributeDataController<float>;
extern template class ComboBoxAttributeDataController<Resolution>;

} // namespace GUI
