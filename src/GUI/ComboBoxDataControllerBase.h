#pragma once

#include <string>
#include <vector>

namespace GUI {

// The options of a combo box: their labels, which one is selected, and selecting one.
class ComboBoxDataControllerBase
{
public:
    static constexpr unsigned int kNoSelection = 0xFFFFFFFFu;

    virtual ~ComboBoxDataControllerBase() = default;

    virtual std::vector<std::string> getStrings() = 0;
    // The label of an option; empty for an index beyond the list.
    virtual std::string getString(unsigned int index) = 0;
    // The selected option, kNoSelection when none is.
    virtual unsigned int getSelectedIndex() = 0;
    // Selects an option; an index beyond the list is ignored.
    virtual void setSelectedIndex(unsigned int index) = 0;
    virtual unsigned int size() = 0;
};

} // namespace GUI
