#pragma once

#include "GUI/ComboBoxAttributeDataController.h"

#include <string>

namespace GUI {

// The options of a setting: its value attribute (named like the key) and the Enum
// option list of its descriptor (the key followed by "DataDescriptor"), as it is when
// the controller is made. A setting without an Enum has no options.
template <typename T>
class ComboBoxOptionDataController : public ComboBoxAttributeDataController<T>
{
public:
    explicit ComboBoxOptionDataController(const std::string& key);
};

extern template class ComboBoxOptionDataController<bool>;
extern template class ComboBoxOptionDataController<int>;
extern template class ComboBoxOptionDataController<float>;
extern template class ComboBoxOptionDataController<Resolution>;

} // namespace GUI
