/*
 * Turns an address step into a matcher by passing its id to the factory registered for its type;
 * failures throw, so callers never receive null.
 */
#include "ui/routing/MatcherFactory.h"

#include "platform/base/Exceptions.h"
#include "platform/base/TypeName.h"

namespace Cobbleton::Ui {

std::shared_ptr<IMatcher> MatcherFactory::Create(const MatchBuildData& step) const {
    const auto found = factories_.find(step.Type);
    if (found == factories_.end()) {
        throw Kestrel::InvalidOperationException("No matcher of kind " + Kestrel::TypeName(step.Type) +
                                                 " for the step \"" + step.Id + "\"");
    }
    auto matcher = found->second(step.Id);
    // Stopping here names the step at fault, which a later call through null could not.
    if (!matcher) {
        throw Kestrel::InvalidOperationException("The matcher of kind " + Kestrel::TypeName(step.Type) +
                                                 " was not made for the step \"" + step.Id + "\"");
    }
    return matcher;
}

}  // namespace Cobbleton::Ui
