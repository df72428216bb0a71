#include <gtest/gtest.h>

#include "combat/Registration.h"

namespace {

// The pack's models name weapon and attachment kinds: every test that reads them reads them as the
// player does, with those kinds registered.
class PackKinds final : public ::testing::Environment {
public:
    void SetUp() override { Cobbleton::Combat::RegisterComponents(); }
};

[[maybe_unused]] ::testing::Environment* const packKinds = ::testing::AddGlobalTestEnvironment(new PackKinds);

}  // namespace
