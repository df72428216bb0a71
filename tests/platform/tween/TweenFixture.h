#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/tween/Tweens.h"
#include "support/FrameHarness.h"

namespace Kestrel::Tween {

// A frame loop at 10 frames per second with a tween manager, and a value to tween.
class TweenTest : public ::testing::Test {
protected:
    Testing::FrameHarness harness{0.1f};
    TweenManager manager{harness.loop};
    float value = 0;
    std::vector<std::string> calls;

    Tweener<float> TweenValue(float end, float duration) {
        return To([this] { return value; }, [this](float v) { value = v; }, end, duration);
    }
    // Records the callbacks of a tween under `name`.
    template <class H>
    H& Record(H& tween, const std::string& name) {
        tween.OnStart([this, name] { calls.push_back(name + ".start"); })
            .OnUpdate([this, name] { calls.push_back(name + ".update"); })
            .OnComplete([this, name] { calls.push_back(name + ".complete"); })
            .OnKill([this, name] { calls.push_back(name + ".kill"); });
        return tween;
    }
};

}  // namespace Kestrel::Tween
