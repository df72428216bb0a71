#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "platform/base/OrderedDictionary.h"
#include "platform/engine/scenes/Fields.h"

namespace Cobbleton::Utils {

// One stored entry of a SerializedDictionary.
template <class K, class V>
struct ElementKV {
    K key{};
    V value{};

    friend bool operator==(const ElementKV&, const ElementKV&) = default;

    static void DeclareFields(Kestrel::Engine::FieldList<ElementKV>& fields) {
        fields.Add("key", &ElementKV::key).Add("value", &ElementKV::value);
    }
    // Data files (the JSON layer's reader; a template so that this header stays free of it).
    template <class Reader>
    void ReadJson(const Reader& reader) {
        reader("key", key);
        reader("value", value);
    }
};

// A dictionary (in insertion order, as the language library's) that editor data stores as a list of {"key",
// "value"} entries, in scenes, templates and data files alike. Code reads the dictionary; the list is what
// the files hold. Loading puts the entries in in list order, so for a key given twice the last value wins;
// duplicates never fail.
//
// The content editor's passes (copying the dictionary into the list before a save, renaming keys
// that collide after a load) are the free functions below; the game never runs them.
template <class K, class V>
class SerializedDictionary : public Kestrel::OrderedDictionary<K, V> {
public:
    using Element = ElementKV<K, V>;

    SerializedDictionary() = default;
    SerializedDictionary(const SerializedDictionary&) = default;
    SerializedDictionary(SerializedDictionary&&) noexcept = default;
    SerializedDictionary& operator=(SerializedDictionary&&) noexcept = default;
    // Entry by entry: the base's slots hold const keys, so they cannot be assigned in place.
    SerializedDictionary& operator=(const SerializedDictionary& other) {
        if (this != &other) {
            this->clear();
            for (const auto& [key, value] : other) {
                this->insert_or_assign(key, value);
            }
            dictionaryEditorData = other.dictionaryEditorData;
        }
        return *this;
    }

    std::vector<Element> dictionaryEditorData;

    // Before a save: nothing in the game.
    void OnBeforeSerialize() {}
    // After a load: the list into the dictionary, in order, overwriting.
    void OnAfterDeserialize() {
        for (const Element& element : dictionaryEditorData) {
            this->insert_or_assign(element.key, element.value);
        }
    }

    template <class Reader>
    void ReadJsonValue(const Reader& reader) {
        std::vector<Element> list;
        reader.Read(list);
        Load(std::move(list));
    }
    void Load(std::vector<Element> list) {
        this->clear();
        dictionaryEditorData = std::move(list);
        OnAfterDeserialize();
    }
};

// The editor's copy before a save: the list becomes the dictionary's entries in its order.
template <class K, class V>
void CopyToEditorData(SerializedDictionary<K, V>& dictionary) {
    dictionary.dictionaryEditorData.clear();
    for (const auto& [key, value] : dictionary) {
        dictionary.dictionaryEditorData.push_back({key, value});
    }
}

// The editor's renaming after a load: of several equal keys the earliest keeps its key and every
// later one gets the default key (the empty text for text keys).
template <class K, class V>
void RenameKeyCollisions(std::vector<ElementKV<K, V>>& list) {
    for (std::size_t i = list.size(); i-- > 1;) {
        for (std::size_t j = i; j-- > 0;) {
            if (list[i].key == list[j].key) {
                list[i].key = K{};
                break;
            }
        }
    }
}

// The editor's whole after-load pass: collisions renamed, then the list into the cleared dictionary.
template <class K, class V>
void EditorAfterLoad(SerializedDictionary<K, V>& dictionary) {
    dictionary.clear();
    RenameKeyCollisions(dictionary.dictionaryEditorData);
    dictionary.OnAfterDeserialize();
}

}  // namespace Cobbleton::Utils

namespace Kestrel::Engine {

// A dictionary field of a scene or template: the list of {"key", "value"} entries.
template <class K, class V>
struct FieldCodec<Cobbleton::Utils::SerializedDictionary<K, V>> {
    static void Read(const FieldValue& value, Cobbleton::Utils::SerializedDictionary<K, V>& out) {
        std::vector<Cobbleton::Utils::ElementKV<K, V>> list;
        value.Read(list);
        out.Load(std::move(list));
    }
};

template <class K, class V>
struct FieldRefs<Cobbleton::Utils::SerializedDictionary<K, V>> {
    static constexpr bool MayHold = FieldRefs<V>::MayHold;
    static void Remap(Cobbleton::Utils::SerializedDictionary<K, V>& dictionary, const CopyMap& map) {
        if constexpr (MayHold) {
            for (auto& entry : dictionary) {
                FieldRefs<V>::Remap(entry.second, map);
            }
            for (auto& element : dictionary.dictionaryEditorData) {
                FieldRefs<V>::Remap(element.value, map);
            }
        }
    }
};

}  // namespace Kestrel::Engine
