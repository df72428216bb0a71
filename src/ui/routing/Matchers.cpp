/*
 * Compares a target's name with the stored one, so "home" matches "Home".
 */
#include "ui/routing/Matchers.h"

#include "platform/base/AsciiText.h"

namespace Cobbleton::Ui {

NameMatcher::NameMatcher(std::string name) : name_(std::move(name)) {}

bool NameMatcher::IsMatch(const IMatchTarget& target) const {
    return Kestrel::EqualsIgnoreCase(target.Name(), name_);
}

}  // namespace Cobbleton::Ui
