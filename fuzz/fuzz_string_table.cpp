// String tables: a collection's shared keys and one locale's texts.
#include "FuzzSupport.h"
#include "platform/engine/localization/StringTable.h"

using namespace Kestrel;
using namespace Kestrel::Engine;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto text = Fuzz::Text(data, size);
    // Parsed once and outside Refusable, because this fixed text has to be accepted. It gives the
    // locale table below a known set of ids, 1 to 3, whatever the input does to the shared-table
    // parse.
    static const auto shared = SharedTableData::FromJson(
        R"({"name": "UI", "entries": [{"id": 1, "key": "play"}, {"id": 2, "key": "coins"}, {"id": 3, "key": "name"}]})",
        "localization/UI.json");
    Fuzz::Refusable([&] { SharedTableData::FromJson(text, "localization/UI.json"); });
    Fuzz::Refusable([&] { StringTable::FromJson(text, "localization/UI_ru.json", shared, "ru"); });
    return 0;
}
