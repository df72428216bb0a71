/*
 * Checks that interning equal texts yields one shared copy that outlives and is independent of the
 * strings passed in.
 */
#include "platform/base/InternedText.h"

#include <gtest/gtest.h>

#include <string>

namespace Kestrel {
namespace {

TEST(InternedTextTest, EqualTextsShareOneLastingCopy) {
    std::string first = "5d2c9a4e-0b7f-4c1e-9a3d-8e6f1b2c3d4e";
    const std::string_view interned = Intern(first);
    // The argument is a separate temporary, so matching data pointers below cannot come from the
    // caller's own buffer.
    const std::string_view again = Intern(std::string(first));
    first.assign(first.size(), 'x');  // the caller's text changes; the interned one does not

    EXPECT_EQ(interned, "5d2c9a4e-0b7f-4c1e-9a3d-8e6f1b2c3d4e");
    EXPECT_EQ(interned.data(), again.data());
    EXPECT_NE(Intern("ENM_GOBLIN").data(), interned.data());
    EXPECT_EQ(Intern(""), "");
}

}  // namespace
}  // namespace Kestrel
