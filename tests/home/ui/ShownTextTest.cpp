/*
 * Checks that a countdown's text is formatted anew only when the second it shows changes. The
 * fixture builds a real timer with its four formats and reads back whichever one is switched on,
 * so the test compares what a player would see. One countdown goes through all the steps, because
 * what it remembers from one update decides what the next one does.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/localization/LocalizedTimer.h"
#include "home/ui/ShownText.h"
#include "platform/engine/localization/LocalizeStringEvent.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/ui/Text.h"
#include "support/EngineHarness.h"

namespace Cobbleton::Home {
namespace {

using Kestrel::Engine::GameObject;

// A countdown with its four formats; what it shows is the chosen format's arguments.
struct Countdown {
    Countdown() {
        for (auto* format : {&timer->timeDH, &timer->timeHM, &timer->timeMS, &timer->timeS}) {
            format->display.localizeEvent = &GameObject::Create("Format").AddComponent<Kestrel::Engine::LocalizeStringEvent>();
            format->display.localizeEvent->SetStringReference(Kestrel::Engine::LocalizedString("UI", "timer"));
            format->text = &GameObject::Create("Text").AddComponent<Kestrel::Engine::Text>();
        }
    }
    // Joins the arguments of the first format whose text object is active: 61 s gives the
    // arguments 1 and 1, hence "1:1", while 59.4 s gives just "59". With no active format the
    // result is empty.
    std::string Shown() const {
        for (const auto* format : {&timer->timeDH, &timer->timeHM, &timer->timeMS, &timer->timeS}) {
            if (format->text->GetGameObject().ActiveSelf()) {
                std::string shown;
                for (const auto& argument : format->display.StringReference().Arguments()) {
                    shown += (shown.empty() ? "" : ":") + argument.ToString();
                }
                return shown;
            }
        }
        return {};
    }

    // Declared first, since the timer's initializer below already creates a game object.
    Kestrel::Testing::EngineHarness engine;
    Kestrel::LocalizedTimer* timer = &GameObject::Create("Timer").AddComponent<Kestrel::LocalizedTimer>();
    ShownCountdown countdown;
};

TEST(ShownCountdownTest, FormatsOnlyWhenTheShownSecondsChangeByTheTimersOwnRounding) {
    struct Step {
        float timeLeft;
        const char* shown;
    };
    // 59.9996 s rounds to a whole minute; a cache by the truncated second would keep "1:0" at 59.4.
    const Step steps[] = {{61.0f, "1:1"}, {60.9f, "1:0"}, {59.9996f, "1:0"}, {59.4f, "59"}, {59.0004f, "59"},
                          {0.2f, "0"},   {-0.2f, "0"}};
    Countdown countdown;
    for (const Step& step : steps) {
        countdown.countdown.Update(countdown.timer, step.timeLeft);
        EXPECT_EQ(countdown.Shown(), step.shown) << step.timeLeft << " s left";
    }
    // Shown something else meanwhile: a reset formats again even for the same second.
    countdown.timer->UpdateTime(3600.0f);
    countdown.countdown.Reset();
    // The last step had the same -0.2 s, so without the reset the hour set directly on the timer
    // would stay.
    countdown.countdown.Update(countdown.timer, -0.2f);
    EXPECT_EQ(countdown.Shown(), "0");
    // A null timer must be accepted; reaching the end is the check.
    countdown.countdown.Update(nullptr, 5.0f);
}

}  // namespace
}  // namespace Cobbleton::Home
