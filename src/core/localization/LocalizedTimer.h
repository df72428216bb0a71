#pragma once

#include <chrono>
#include <cstdint>
#include <ratio>
#include <vector>

#include "core/localization/LocalizedTextArgumentDisplay.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/ui/Text.h"

namespace Kestrel {

// A countdown shown in the best of four localized formats: days and hours, hours and minutes,
// minutes and seconds, or seconds. Formats without a text are never picked.
class LocalizedTimer : public Engine::Component {
public:
    // A duration in ticks of 100 ns.
    using TimeSpan = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

    enum class TimeScaleType { Day = 0, Hour = 1, Minute = 2, Second = 3 };

    class CustomLocalizedTextArgumentDisplay {
    public:
        // {"display": {"localizeEvent": ...}, "text": <the rich text component>}
        static void DeclareFields(Engine::FieldList<CustomLocalizedTextArgumentDisplay>& fields) {
            fields.Add("display", &CustomLocalizedTextArgumentDisplay::display)
                .Add("text", &CustomLocalizedTextArgumentDisplay::text);
        }

        bool HasText() const { return static_cast<bool>(text); }
        void SetArguments(std::vector<Engine::LocalizedArgument> arguments) {
            display.SetArguments(std::move(arguments));
        }
        // Shows or hides the text's object; nothing without a text.
        void SetActive(bool isActive);
        // A missing text throws NullReferenceException.
        void SetColor(const Engine::Color& color) { text->SetColor(color); }

        LocalizedTextArgumentDisplay display;
        Engine::Ref<Engine::Text> text;
    };

    static void DeclareFields(Engine::FieldList<LocalizedTimer>& fields) {
        fields.Add("timeDH", &LocalizedTimer::timeDH)
            .Add("timeHM", &LocalizedTimer::timeHM)
            .Add("timeMS", &LocalizedTimer::timeMS)
            .Add("timeS", &LocalizedTimer::timeS);
    }

    // Seconds rounded to the millisecond (NaN throws ArgumentException, beyond the span's range
    // ArgumentOutOfRangeException).
    void UpdateTime(float timeLeftInSeconds);
    // The largest unit that is at least 1 and has a format; otherwise the seconds format. With no
    // usable format it logs an error and changes nothing.
    void UpdateTime(TimeSpan timeLeft);
    // Shows the format of `timeScaleType` and hides the others.
    void SetTimeScale(TimeScaleType timeScaleType);

    CustomLocalizedTextArgumentDisplay timeDH;
    CustomLocalizedTextArgumentDisplay timeHM;
    CustomLocalizedTextArgumentDisplay timeMS;
    CustomLocalizedTextArgumentDisplay timeS;
};

}  // namespace Kestrel
