/*
 * Covers input scripts from their text form to the delivery of their events in a frame loop. Parse
 * turns lines into timed entries and puts the given source name in front of its error messages.
 * For delivery, QueueDue hands the entries that have come due to PlatformEvents, and listeners get
 * them while the next frame runs, so it has to be called before RunFrame.
 */
#include "platform/engine/InputScript.h"

#include <gtest/gtest.h>

#include "TempFolder.h"
#include "platform/base/Exceptions.h"
#include "platform/engine/FrameDriver.h"

namespace Kestrel::Engine {
namespace {

TEST(InputScriptTest, ParsesEveryEventKind) {
    const auto script = InputScript::Parse(
        "# comment\n"
        "0.5 touch 1 began 10 20\n"
        "0.5 stick left 0.5 -1   # trailing comment\n"
        "\n"
        "1 key space down\n"
        "2 focus lost\n"
        "2 pause on\n"
        "3 pause off\n"
        "3 focus gained\n"
        "4 reload\n"
        "5 end\n",
        "demo");
    const auto& entries = script.Entries();
    // Eleven lines give nine entries, because the comment line and the blank line produce none.
    ASSERT_EQ(entries.size(), 9u);
    EXPECT_EQ(entries[0].time, 0.5);
    // std::get throws if the variant holds another type, so each of these checks covers the kind
    // of event as well as its values.
    EXPECT_EQ(std::get<TouchEvent>(entries[0].event), (TouchEvent{1, TouchPhase::Began, 10, 20}));
    EXPECT_EQ(std::get<StickEvent>(entries[1].event), (StickEvent{"left", 0.5f, -1}));
    EXPECT_EQ(std::get<KeyEvent>(entries[2].event), (KeyEvent{"space", true}));
    EXPECT_EQ(std::get<FocusEvent>(entries[3].event), (FocusEvent{false}));
    EXPECT_EQ(std::get<PauseEvent>(entries[4].event), (PauseEvent{true}));
    EXPECT_EQ(std::get<PauseEvent>(entries[5].event), (PauseEvent{false}));
    EXPECT_EQ(std::get<FocusEvent>(entries[6].event), (FocusEvent{true}));
    EXPECT_TRUE(std::holds_alternative<ReloadEvent>(entries[7].event));
    EXPECT_TRUE(std::holds_alternative<QuitEvent>(entries[8].event));
}

TEST(InputScriptTest, BadLinesNameTheSourceAndLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"1 jump\n", "demo:1: unknown event \"jump\""},
        {"0 end\nx end\n", "demo:2: \"x\" is not a number"},
        {"2 end\n1 end\n", "demo:2: times must not decrease"},
        {"1 touch 0 began 1\n", "demo:1: expected \"<seconds> touch <id> <phase> <x> <y>\""},
        {"1 touch 0 hover 1 2\n", "demo:1: unknown touch phase \"hover\""},
        {"1 focus away\n", "demo:1: expected \"lost\" or \"gained\", got \"away\""},
        {"-1 end\n", "demo:1: time must not be negative"},
        {"5\n", "demo:1: expected \"<seconds> <event> ...\""},
        // A NaN time never comes due and would let the next time go backwards.
        {"nan end\n", "demo:1: \"nan\" is not a finite number"},
        {"2 end\nNAN reload\n1 end\n", "demo:2: \"NAN\" is not a finite number"},
        {"infinity end\n", "demo:1: \"infinity\" is not a finite number"},
        {"1 stick left inf 0\n", "demo:1: \"inf\" is not a finite number"},
        {"1 touch 0 began 5 -nan\n", "demo:1: \"-nan\" is not a finite number"},
    };
    for (const auto& [text, message] : cases) {
        try {
            InputScript::Parse(text, "demo");
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "no error for " << text;
        } catch (const FormatException& error) {
            EXPECT_STREQ(error.what(), message);
        }
    }
}

TEST(InputScriptTest, AFolderIsNotAScript) {
    Testing::TempFolder folder;
    // On some platforms a folder can be opened like a file and fails only when read, so it is
    // checked apart from the missing file. Both must end in the same exception type.
    EXPECT_THROW(InputScript::Load(folder.Path()), IOException);
    EXPECT_THROW(InputScript::Load(folder.Path() / "missing.script"), IOException);
}

TEST(InputScriptTest, DueEventsAreDeliveredAtThePlatformEventsSlotInOrder) {
    // The loop and the driver share this clock, so the time the script reads moves with the frames
    // and not with the wall clock.
    auto clock = std::make_shared<ManualClock>();
    FrameLoop loop(clock);
    FrameDriver driver(loop, clock, 0.1f);
    PlatformEvents events(loop);
    std::vector<std::pair<std::int64_t, bool>> focus;
    events.OnEvent().Add([&](const PlatformEvent& event) {
        if (const auto* f = std::get_if<FocusEvent>(&event)) {
            focus.emplace_back(loop.Time().FrameCount(), f->hasFocus);
        }
    });
    auto script = InputScript::Parse("0.25 focus lost\n0.25 focus gained\n0.45 end\n", "t");
    while (!script.Finished()) {
        // At 0.1 seconds a frame, the time is 0.2 before frame 3, too early for 0.25. The end line
        // at 0.45 comes due before frame 6, so frames 4 and 5 would reveal an event delivered
        // twice.
        script.QueueDue(loop.Time().RealtimeSinceStartup(), events);
        driver.RunFrame();
    }
    // Real time is 0.3 before frame 4 runs: both focus lines arrive in that frame, in order.
    EXPECT_EQ(focus, (std::vector<std::pair<std::int64_t, bool>>{{4, false}, {4, true}}));
}

}  // namespace
}  // namespace Kestrel::Engine
