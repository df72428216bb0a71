#pragma once

#include <string>
#include <string_view>

#include "platform/json/JsonText.h"
#include "platform/json/Reader.h"
#include "platform/json/Writer.h"

// Whole-document helpers over the writer and the reader.
namespace Kestrel::Json {

template <class T>
std::string Serialize(const T& value, const JsonSettings& settings = DefaultSettings) {
    std::string text;
    Writer writer(text, settings);
    writer.Value(value);
    return text;
}

template <class T>
OrderedJson ToJson(const T& value, const JsonSettings& settings = DefaultSettings) {
    return Parse(Serialize(value, settings.With(Formatting::None)));
}

// Fills an existing record from JSON text (members absent from the text keep their values).
template <class T>
void PopulateObject(std::string_view text, T& record, const JsonSettings& settings = DefaultSettings) {
    const OrderedJson document = Parse(text);
    Reader(document, settings).Populate(record);
}

template <class T>
void FromJson(const OrderedJson& document, T& value, const JsonSettings& settings = DefaultSettings) {
    Reader(document, settings).Read(value);
}

template <class T>
T Deserialize(std::string_view text, const JsonSettings& settings = DefaultSettings) {
    T value{};
    FromJson(Parse(text), value, settings);
    return value;
}

}  // namespace Kestrel::Json
