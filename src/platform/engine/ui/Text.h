#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math/Color.h"
#include "platform/engine/math/Vector2.h"
#include "platform/engine/math/Vector3.h"
#include "platform/engine/ui/Graphic.h"

namespace Kestrel::Engine {

enum class TextAlignment : std::uint8_t {
    TopLeft,
    Top,
    TopRight,
    Left,
    Center,
    Right,
    BottomLeft,
    Bottom,
    BottomRight
};

template <>
struct EnumNames<TextAlignment> {
    static constexpr std::array<std::pair<TextAlignment, std::string_view>, 9> values{
        {{TextAlignment::TopLeft, "TopLeft"},
         {TextAlignment::Top, "Top"},
         {TextAlignment::TopRight, "TopRight"},
         {TextAlignment::Left, "Left"},
         {TextAlignment::Center, "Center"},
         {TextAlignment::Right, "Right"},
         {TextAlignment::BottomLeft, "BottomLeft"},
         {TextAlignment::Bottom, "Bottom"},
         {TextAlignment::BottomRight, "BottomRight"}}};
};

// A link of a rich text: <link="id">shown text</link>; characters counted in the shown text.
struct TextLinkInfo {
    std::string id;
    std::string text;
    int firstCharacterIndex = 0;
    int length = 0;
};

// Rich text in a rectangle. With richText on, tags <...> are markup: not shown, and <link="id"> …
// </link> mark links. Laid out without a font: every character (code point) is half the font size
// wide, lines are 1.2 font sizes high, words wrap at spaces when a line would pass the rectangle's
// width, "\n" breaks a line; the block is placed by the alignment.
class Text final : public Graphic, public ILayoutElement {
public:
    static constexpr float CharacterWidth = 0.5f;
    static constexpr float LineHeight = 1.2f;

    static void DeclareFields(FieldList<Text>& fields);

    const std::string& GetText() const { return text_; }
    void SetText(std::string text);
    float FontSize() const { return fontSize_; }
    void SetFontSize(float size);
    TextAlignment Alignment() const { return alignment_; }
    void SetAlignment(TextAlignment alignment) { alignment_ = alignment; }
    Color OutlineColor() const { return outlineColor_; }
    void SetOutlineColor(Color color) { outlineColor_ = color; }
    float OutlineWidth() const { return outlineWidth_; }
    void SetOutlineWidth(float width) { outlineWidth_ = width; }
    bool RichText() const { return richText_; }
    void SetRichText(bool rich);
    bool WordWrapping() const { return wordWrapping_; }
    void SetWordWrapping(bool wrap) { wordWrapping_ = wrap; }

    // The text shown: the markup taken out.
    const std::string& ParsedText() const;
    const std::vector<TextLinkInfo>& LinkInfo() const;
    int CharacterCount() const;
    // The size its text needs (wrapped at `width` when given).
    Vector2 PreferredSize(float width = -1) const;
    // The character under a point of its rectangle's space, -1 for none.
    int CharacterIndexAt(Vector2 localPoint) const;
    float LayoutMinSize(int) const override { return 0; }
    // Its height wrapped at its rectangle's width.
    float LayoutPreferredSize(int axis) const override;

private:
    struct Glyph {
        Vector2 min;
        Vector2 max;
    };
    void Parse() const;
    void Layout(std::vector<Glyph>& glyphs, float width, float height) const;

    std::string text_;
    float fontSize_ = 36;
    TextAlignment alignment_ = TextAlignment::TopLeft;
    Color outlineColor_ = Color::Black();
    float outlineWidth_ = 0;
    bool richText_ = true;
    bool wordWrapping_ = true;

    mutable bool parsed_ = false;
    mutable std::string parsedText_;
    mutable std::vector<std::uint32_t> characters_;
    mutable std::vector<TextLinkInfo> links_;
};

struct TextUtilities {
    // Decodes the code point at `at` and moves past it (a bad byte counts as one character).
    static std::uint32_t NextCodePoint(std::string_view text, std::size_t& at);
    // The index (in LinkInfo) of the link under a screen point seen through `camera` (none for overlay
    // canvases), -1 when the point is on no link.
    static int FindIntersectingLink(const Text& text, Vector3 screenPosition, const Camera* camera);
    static int FindIntersectingCharacter(const Text& text, Vector3 screenPosition, const Camera* camera);
};

}  // namespace Kestrel::Engine
