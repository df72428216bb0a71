/*
 * Parses text with optional link tags, lays it out on a fixed-width grid and finds the character
 * or link under a point. Parse() fills a cache of code points, tag-free text and links, and the
 * methods that need it call it first; setters that change its input clear parsed_. Layout() turns
 * the code points into one box each, around a centre at (0, 0), and serves both measuring and hit
 * tests. Character indices therefore count code points without tags, not bytes, and mean the same
 * in the boxes and the links.
 */
#include "platform/engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/RectTransformUtility.h"

namespace Kestrel::Engine {

namespace {

std::string LinkId(std::string_view tag) {
    // tag: link="id", link='id' or link=id
    std::string_view value = tag.substr(5);
    // Quotes go only as a matching pair, and the size check keeps a lone quote from counting as
    // both ends: "shop" in quotes gives shop, while "shop without its end quote stays as it is.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return std::string(value);
}

}  // namespace

void Text::DeclareFields(FieldList<Text>& fields) {
    fields.Include<Graphic>()
        .Add("text", &Text::text_)
        .Add("fontSize", &Text::fontSize_)
        .Add("alignment", &Text::alignment_)
        .Add("outlineColor", &Text::outlineColor_)
        .Add("outlineWidth", &Text::outlineWidth_)
        .Add("richText", &Text::richText_)
        .Add("wordWrapping", &Text::wordWrapping_);
}

void Text::SetText(std::string text) {
    if (text != text_) {
        text_ = std::move(text);
        // Drops the cached parse; the next reader rebuilds it.
        parsed_ = false;
        SetVerticesDirty();
    }
}

void Text::SetFontSize(float size) {
    fontSize_ = size;
    // The size has no part in parsing, so the cache stays valid.
    SetVerticesDirty();
}

void Text::SetRichText(bool rich) {
    richText_ = rich;
    // The same text yields other characters and links once tags are read differently.
    parsed_ = false;
}

// Runs from const readers and refills the caches when they are stale. "Go <link=a>now</link>!"
// becomes "Go now!" with one link: id a, first character 3, length 3.
void Text::Parse() const {
    if (parsed_) {
        return;
    }
    parsedText_.clear();
    characters_.clear();
    links_.clear();
    int openLink = -1;
    std::size_t at = 0;
    while (at < text_.size()) {
        if (richText_ && text_[at] == '<') {
            const std::size_t close = text_.find('>', at + 1);
            const std::size_t nested = text_.find('<', at + 1);
            // A '<' opens a tag only if a '>' follows before the next '<'. In "1 < 2 <link=a>" the
            // first one is kept as plain text.
            if (close != std::string::npos && (nested == std::string::npos || nested > close)) {
                const std::string_view tag(text_.data() + at + 1, close - at - 1);
                if (tag.starts_with("link=")) {
                    TextLinkInfo link;
                    link.id = LinkId(tag);
                    link.firstCharacterIndex = static_cast<int>(characters_.size());
                    links_.push_back(std::move(link));
                    openLink = static_cast<int>(links_.size()) - 1;
                } else if (tag == "/link" && openLink >= 0) {
                    auto& link = links_[static_cast<std::size_t>(openLink)];
                    link.length = static_cast<int>(characters_.size()) - link.firstCharacterIndex;
                    openLink = -1;
                }
                // Every complete tag is left out of the text, including those that are not links
                // and have no effect here.
                at = close + 1;
                continue;
            }
        }
        const std::size_t start = at;
        characters_.push_back(TextUtilities::NextCodePoint(text_, at));
        // Copies the bytes just decoded, so parsedText_ keeps the source encoding while
        // characters_ gets one entry for them.
        parsedText_.append(text_, start, at - start);
        if (openLink >= 0) {
            links_[static_cast<std::size_t>(openLink)].text.append(text_, start, at - start);
        }
    }
    // A link that is never closed runs to the end of the text.
    if (openLink >= 0) {
        auto& link = links_[static_cast<std::size_t>(openLink)];
        link.length = static_cast<int>(characters_.size()) - link.firstCharacterIndex;
    }
    parsed_ = true;
}

const std::string& Text::ParsedText() const {
    Parse();
    return parsedText_;
}

const std::vector<TextLinkInfo>& Text::LinkInfo() const {
    Parse();
    return links_;
}

int Text::CharacterCount() const {
    Parse();
    return static_cast<int>(characters_.size());
}

void Text::Layout(std::vector<Glyph>& glyphs, float width, float height) const {
    Parse();
    const float advance = fontSize_ * CharacterWidth;
    const float line = fontSize_ * LineHeight;
    // A width of 0 turns wrapping off, which PreferredSize relies on.
    const bool wrap = wordWrapping_ && width > 0 && std::isfinite(width);
    // Line breaks first: each character's line and x within it.
    struct Placed {
        int line;
        float x;
    };
    std::vector<Placed> placed(characters_.size());
    std::vector<float> lineWidths{0};
    int current = 0;
    float x = 0;
    std::size_t i = 0;
    while (i < characters_.size()) {
        if (characters_[i] == '\n') {
            // A line break gets a place too, keeping placed and glyphs in step with characters_.
            placed[i] = {current, x};
            ++current;
            lineWidths.push_back(0);
            x = 0;
            ++i;
            continue;
        }
        // The word starting here, up to the next space or line break.
        std::size_t end = i;
        while (end < characters_.size() && characters_[end] != ' ' && characters_[end] != '\n') {
            ++end;
        }
        const float wordWidth = static_cast<float>(end - i) * advance;
        // A word moves down only if something stands before it, so one wider than the line
        // overflows instead of leaving an empty line. With advance 10 and width 50, "abc def" puts
        // def at 40, and 70 > 50 wraps it. The small margin absorbs rounding from the repeated
        // additions.
        if (wrap && x > 0 && x + wordWidth > width + 1e-3f) {
            ++current;
            lineWidths.push_back(0);
            x = 0;
        }
        for (; i < end; ++i) {
            placed[i] = {current, x};
            x += advance;
        }
        // Taken before the following space is added, so a single space at the end of a line does
        // not push centred or right-aligned text aside.
        lineWidths.back() = std::max(lineWidths.back(), x);
        if (i < characters_.size() && characters_[i] == ' ') {
            placed[i] = {current, x};
            x += advance;
            ++i;
        }
    }
    // The alignment value is read as a grid of three columns per row: 5 gives column 2 and row 1,
    // so right-aligned and vertically centred.
    const int column = static_cast<int>(alignment_) % 3;
    const int row = static_cast<int>(alignment_) / 3;
    const float blockHeight = static_cast<float>(lineWidths.size()) * line;
    // y grows upwards. With height 100 and two lines of 20, the top is at 50, 20 or -10; from -10
    // the last line ends at -50, the bottom edge.
    const float top = row == 0 ? height / 2 : row == 1 ? blockHeight / 2 : -height / 2 + blockHeight;
    glyphs.resize(characters_.size());
    for (std::size_t c = 0; c < characters_.size(); ++c) {
        const float lineWidth = lineWidths[static_cast<std::size_t>(placed[c].line)];
        const float left = column == 0 ? -width / 2 : column == 1 ? -lineWidth / 2 : width / 2 - lineWidth;
        // The bottom edge of the line, hence the + 1.
        const float y = top - static_cast<float>(placed[c].line + 1) * line;
        glyphs[c] = {{left + placed[c].x, y}, {left + placed[c].x + advance, y + line}};
    }
}

Vector2 Text::PreferredSize(float width) const {
    std::vector<Glyph> glyphs;
    const float wrapWidth = width > 0 ? width : std::numeric_limits<float>::infinity();
    // Infinity would spoil the x positions, so unwrapped text is laid out at width 0. Width and
    // height then merely shift all the boxes, which cancels out in the subtraction below.
    Layout(glyphs, std::isfinite(wrapWidth) ? wrapWidth : 0, 0);
    if (glyphs.empty()) {
        return {};
    }
    float minX = glyphs[0].min.x;
    float maxX = glyphs[0].max.x;
    float minY = glyphs[0].min.y;
    float maxY = glyphs[0].max.y;
    for (const auto& glyph : glyphs) {
        minX = std::min(minX, glyph.min.x);
        maxX = std::max(maxX, glyph.max.x);
        minY = std::min(minY, glyph.min.y);
        maxY = std::max(maxY, glyph.max.y);
    }
    return {maxX - minX, maxY - minY};
}

float Text::LayoutPreferredSize(int axis) const {
    const RectTransform* rect = GetRectTransform();
    // The width is asked for without wrapping, the height at the rectangle's current width, so
    // that width must be settled before axis 1 is read.
    return PreferredSize(axis == 1 && rect != nullptr ? rect->GetRect().width : -1)[axis];
}

int Text::CharacterIndexAt(Vector2 point) const {
    const RectTransform* rect = GetRectTransform();
    const Rect area = rect != nullptr ? rect->GetRect() : Rect{};
    std::vector<Glyph> glyphs;
    Layout(glyphs, area.width, area.height);
    // The layout is centred on the rectangle; a pivot elsewhere moves the rectangle's centre.
    const Vector2 centre = area.Center();
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const Vector2 min = glyphs[i].min + centre;
        const Vector2 max = glyphs[i].max + centre;
        // The upper bounds are exclusive, so a point on the edge shared by two characters belongs
        // to one: with boxes 0 to 10 and 10 to 20, x = 10 hits the second.
        if (point.x >= min.x && point.x < max.x && point.y >= min.y && point.y < max.y) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int TextUtilities::FindIntersectingCharacter(const Text& text, Vector3 screenPosition, const Camera* camera) {
    const RectTransform* rect = text.GetRectTransform();
    Vector2 local;
    if (rect == nullptr || !RectTransformUtility::ScreenPointToLocalPointInRectangle(
                               *rect, {screenPosition.x, screenPosition.y}, camera, local)) {
        return -1;
    }
    return text.CharacterIndexAt(local);
}

int TextUtilities::FindIntersectingLink(const Text& text, Vector3 screenPosition, const Camera* camera) {
    const int character = FindIntersectingCharacter(text, screenPosition, camera);
    if (character < 0) {
        return -1;
    }
    const auto& links = text.LinkInfo();
    for (std::size_t i = 0; i < links.size(); ++i) {
        // The range excludes its end, so a link of length 0 is never hit.
        if (character >= links[i].firstCharacterIndex &&
            character < links[i].firstCharacterIndex + links[i].length) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Decodes one UTF-8 sequence and moves at past it; at must be inside the text. It advances by at
// least one byte, which is what ends the loop in Parse().
std::uint32_t TextUtilities::NextCodePoint(std::string_view text, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    int extra = lead < 0x80           ? 0
                : (lead >> 5) == 0x6  ? 1
                : (lead >> 4) == 0xE  ? 2
                : (lead >> 3) == 0x1E ? 3
                                      : 0;
    // A sequence cut off by the end of the text is taken as a single byte, so the loop below does
    // not read past it.
    if (at + static_cast<std::size_t>(extra) >= text.size() + (extra == 0 ? 1 : 0)) {
        extra = 0;
    }
    // The mask keeps the lead byte's payload bits. For C3 A9, extra is 1: C3 & 1F = 3, and 3 << 6
    // | 29 gives E9.
    std::uint32_t code = extra == 0 ? lead : lead & (0x3Fu >> extra);
    for (int i = 1; i <= extra; ++i) {
        code = (code << 6) | (static_cast<unsigned char>(text[at + static_cast<std::size_t>(i)]) & 0x3Fu);
    }
    at += static_cast<std::size_t>(extra) + 1;
    return code;
}

}  // namespace Kestrel::Engine
