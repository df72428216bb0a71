/*
 * Checks the two steps that lead from a window class to an instance: finding the class's path and
 * creating or reusing a window. The path caches are tested alone with literal tables. The factory
 * test uses the shared fixture and switches windows between active and inactive to steer which
 * instance is handed out.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "WindowFixture.h"

namespace Kestrel::Ui::Testing {
namespace {

using ::testing::HasSubstr;

TEST(WindowPathCacheTest, TheFirstEntryOfAClassWithAPathAnswers) {
    // Entries here are class then path. A blank path counts as missing, and the second TermsWindow
    // entry must not override the first.
    const WindowPathResourceCache resources(
        {{"TermsWindow", "Windows/Terms"}, {"ErrorWindow", "  "}, {"TermsWindow", "Windows/Other"}});
    // The pairs are the other way round here: path first, class second.
    const WindowPathAddressableCache addressables({{"Windows/Terms", "TermsWindow"}, {"", "ErrorWindow"}});
    EXPECT_EQ(resources.GetPath("TermsWindow"), "Windows/Terms");
    EXPECT_EQ(addressables.GetPath("TermsWindow"), "Windows/Terms");
    for (const IWindowPathResolver* cache :
         std::vector<const IWindowPathResolver*>{&resources, &addressables}) {
        // A class with a blank path, an unknown class and a name in the wrong case must all fail
        // alike. The exception has to name the class asked for.
        for (const char* missing : {"ErrorWindow", "ShopWindow", "termswindow"}) {
            try {
                (void)cache->GetPath(missing);
                ADD_FAILURE() << missing << " answered";
            } catch (const ArgumentOutOfRangeException& error) {
                EXPECT_THAT(error.what(), HasSubstr(missing));
            }
        }
    }
}

struct WindowFactoryTest : ::testing::Test, WindowFixture {};

TEST_F(WindowFactoryTest, TheFirstInactiveInstanceInCreationOrderIsHandedOut) {
    auto factory = NewFactory();
    auto first = factory->Create<WindowA>(Root());
    ASSERT_TRUE(first.IsCompletedSuccessfully());
    EXPECT_FALSE(first.Result()->IsWindowActive()) << "made inactive";
    EXPECT_EQ(first.Result()->Parent(), &Root());
    first.Result()->SetWindowState(true);
    // The first window is active and so not free for reuse, which forces a second instance. A
    // different parent container is passed as well.
    auto second = factory->Create<WindowA>(*first.Result()->Container());
    ASSERT_TRUE(second.IsCompletedSuccessfully());
    EXPECT_NE(second.Result(), first.Result());
    EXPECT_EQ(first.Result()->GetTransform().Parent(), &rootObject.GetTransform())
        << "under the windows root";

    first.Result()->SetWindowState(false);
    auto third = factory->Create<WindowA>(Root());
    ASSERT_TRUE(third.IsCompletedSuccessfully());
    EXPECT_EQ(third.Result(), first.Result());
    // The third request reused the first window, so the count stays at two.
    EXPECT_EQ(factory->InstanceCount(WindowTypeOf<WindowA>()), 2u);
}

}  // namespace
}  // namespace Kestrel::Ui::Testing
