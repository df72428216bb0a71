/*
 * Checks that copies of the window's data share one completion, so a result set through one
 * reaches a task taken from another.
 */
#include <gtest/gtest.h>

#include "ui/terms/EULAWindow.h"

namespace Cobbleton::Ui {
namespace {

TEST(EULAWindowDataTest, CopiesShareOneCompletionThatSettlesOnce) {
    const EULAWindow::Data data;
    const EULAWindow::Data copy = data;  // what the window keeps
    const EULAWindow::Data other;
    EXPECT_TRUE(data == copy);
    EXPECT_FALSE(data == other);
    EXPECT_EQ(data.ToString(), "Data { CompletionResult = (Pending) }");

    auto waiting = data.CompletionResult();
    copy.SetResult();
    // Repeating the call must neither fail nor change the result already settled.
    copy.SetResult();
    ASSERT_TRUE(waiting.IsCompletedSuccessfully());
    EXPECT_TRUE(waiting.Result());
    EXPECT_EQ(data.ToString(), "Data { CompletionResult = (Succeeded) }");
    EXPECT_FALSE(other.CompletionResult().IsCompleted());
}

}  // namespace
}  // namespace Cobbleton::Ui
