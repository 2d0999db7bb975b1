// One line of the credits screen and the orders of the lines.
#include "StateSystem/TorunaStateMainMenu.h"

#include "Font/String.h"
#include "GUI/GuiString.h"
#include "StateSystem/MenuWidgets.h"

namespace {

// Name labels are empty and small (0.02). The horizontal alignment is the caller's, and the
// vertical one is always 0.
std::shared_ptr<GUI::GuiString> creditsLabel(const std::string& text, int horizontal, const glm::vec4& color)
{
    auto label = MenuWidgets::makeLabel(text, "", 0.02f, horizontal, 0);
    label->setNormalForegroundColor(color);
    return label;
}

// An empty name yields '\0', so it sorts before every name that has text.
char firstCharacter(const std::shared_ptr<GUI::GuiString>& label)
{
    const std::string& text = label->mAttribute->value;
    return text.empty() ? '\0' : text.front();
}

} // namespace

TorunaStateMainMenu::CreditsNames::CreditsNames(std::string firstName, std::string lastName, std::string nickname,
                                                std::string role)
{
    const glm::vec4 white(1.0f, 1.0f, 1.0f, 1.0f);
    // The two blanks count towards mFullNameLength: {"GLEW", "", ""} gives 4 + 2 + 0 = 6.
    lastName += "  ";
    mFirstName = creditsLabel(firstName, 2, white);
    mLastName = creditsLabel(lastName, 2, white);
    mNickname = creditsLabel(nickname, 2, glm::vec4(1.0f, 0.5f, 0.2f, 1.0f));
    // Two blanks keep the role clear of a nickname, as they do after the last name.
    mRole = creditsLabel("  " + role, 0, glm::vec4(0.3f, 1.0f, 0.3f, 1.0f));
    mFullNameLength = static_cast<int>(firstName.size() + lastName.size() + nickname.size());
}

bool TorunaStateMainMenu::sortByFullNameLength(const CreditsNames& a, const CreditsNames& b)
{
    return a.mFullNameLength < b.mFullNameLength;
}

// Only the first characters are compared, so names sharing an initial compare equal, and std::sort
// leaves them in no set order.
bool TorunaStateMainMenu::sortByFirstName(const CreditsNames& a, const CreditsNames& b)
{
    return firstCharacter(a.mFirstName) < firstCharacter(b.mFirstName);
}

bool TorunaStateMainMenu::sortByLastName(const CreditsNames& a, const CreditsNames& b)
{
    return firstCharacter(a.mLastName) < firstCharacter(b.mLastName);
}
