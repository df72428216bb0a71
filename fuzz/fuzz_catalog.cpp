// The content catalog, which a content server sends.
#include "FuzzSupport.h"
#include "platform/addressables/ContentCatalog.h"

using namespace Kestrel;
using Content::ContentCatalog;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto text = Fuzz::Text(data, size);
    Fuzz::Refusable([&] {
        const ContentCatalog catalog = ContentCatalog::Parse(text, "catalog.json");
        const Content::LocationMap map(catalog, [](const Content::CatalogBundle& bundle) { return bundle.folder; });
        for (const auto& entry : catalog.entries) {
            Fuzz::Check(map.Contains(entry.key), "every entry's key finds a location");
        }
        // What was accepted writes back to a catalog that reads the same.
        const std::string written = catalog.ToJson();
        Fuzz::Check(ContentCatalog::Parse(written, "written").ToJson() == written, "the catalog reads back");
    });
    Fuzz::Refusable([&] { ContentCatalog::Parse(text, "catalog.json", ContentCatalog::ParseMode::Authoring); });
    return 0;
}
