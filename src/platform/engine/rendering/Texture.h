#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math/Color.h"
#include "platform/engine/scenes/Fields.h"

namespace Kestrel::Engine {

enum class TextureFormat : std::uint8_t { Alpha8, R8, RGB24, RGBA32, ARGB32, RGBAHalf, RGBAFloat };
enum class FilterMode : std::uint8_t { Point, Bilinear, Trilinear };
enum class TextureWrapMode : std::uint8_t { Repeat, Clamp, Mirror, MirrorOnce };
enum class RenderTextureFormat : std::uint8_t { ARGB32, Default, ARGBHalf, Depth, R8, RFloat };

template <>
struct EnumNames<TextureFormat> {
    static constexpr std::array<std::pair<TextureFormat, std::string_view>, 7> values{
        {{TextureFormat::Alpha8, "Alpha8"},
         {TextureFormat::R8, "R8"},
         {TextureFormat::RGB24, "RGB24"},
         {TextureFormat::RGBA32, "RGBA32"},
         {TextureFormat::ARGB32, "ARGB32"},
         {TextureFormat::RGBAHalf, "RGBAHalf"},
         {TextureFormat::RGBAFloat, "RGBAFloat"}}};
};
template <>
struct EnumNames<RenderTextureFormat> {
    static constexpr std::array<std::pair<RenderTextureFormat, std::string_view>, 6> values{
        {{RenderTextureFormat::ARGB32, "ARGB32"},
         {RenderTextureFormat::Default, "Default"},
         {RenderTextureFormat::ARGBHalf, "ARGBHalf"},
         {RenderTextureFormat::Depth, "Depth"},
         {RenderTextureFormat::R8, "R8"},
         {RenderTextureFormat::RFloat, "RFloat"}}};
};
template <>
struct EnumNames<FilterMode> {
    static constexpr std::array<std::pair<FilterMode, std::string_view>, 3> values{
        {{FilterMode::Point, "Point"},
         {FilterMode::Bilinear, "Bilinear"},
         {FilterMode::Trilinear, "Trilinear"}}};
};
template <>
struct EnumNames<TextureWrapMode> {
    static constexpr std::array<std::pair<TextureWrapMode, std::string_view>, 4> values{
        {{TextureWrapMode::Repeat, "Repeat"},
         {TextureWrapMode::Clamp, "Clamp"},
         {TextureWrapMode::Mirror, "Mirror"},
         {TextureWrapMode::MirrorOnce, "MirrorOnce"}}};
};

// What the engine keeps of a texture: its size and sampling settings. Nothing is uploaded anywhere.
class Texture {
public:
    virtual ~Texture() = default;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int Width() const { return width_; }
    int Height() const { return height_; }
    FilterMode GetFilterMode() const { return filterMode_; }
    void SetFilterMode(FilterMode mode) { filterMode_ = mode; }
    TextureWrapMode WrapMode() const { return wrapMode_; }
    void SetWrapMode(TextureWrapMode mode) { wrapMode_ = mode; }
    int MipmapCount() const { return mipmapCount_; }

protected:
    Texture(int width, int height, int mipmapCount)
        : width_(width), height_(height), mipmapCount_(mipmapCount) {}

    std::string name_;
    int width_;
    int height_;
    FilterMode filterMode_ = FilterMode::Bilinear;
    TextureWrapMode wrapMode_ = TextureWrapMode::Repeat;
    int mipmapCount_;
};

// A texture whose pixels code reads and writes. Formats of 8 bits per channel keep what is written
// at that precision (k / 255), as the device does; float formats keep it exactly. Pixels are stored
// row by row from the bottom left. A new texture is transparent black. Apply() counts uploads (what a
// device would send to the card). Nothing is drawn, so a texture keeps one colour for all its pixels
// until code writes one: only then are pixels stored, at 4 bytes each (16 for the float formats).
class Texture2D final : public Texture {
public:
    static constexpr std::string_view AssetFolder = "textures";

    static constexpr int MaxSize = 16384;

    // A size of 0 or below, or above MaxSize, throws ArgumentException.
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipChain = true);

    TextureFormat Format() const { return format_; }
    bool IsReadable() const { return readable_; }

    // Outside the texture the wrap mode decides: clamped to the edge, or repeated.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color color);
    // Every pixel, row by row from the bottom left.
    std::vector<Color> GetPixels() const;
    // Exactly Width() * Height() colours, or ArgumentException.
    void SetPixels(const std::vector<Color>& colors);
    std::vector<Color32> GetPixels32() const;
    void SetPixels32(const std::vector<Color32>& colors);
    // Changes the size (all pixels become transparent black).
    void Reinitialize(int width, int height);

    void Apply(bool updateMipmaps = true, bool makeNoLongerReadable = false);
    int ApplyCount() const { return applyCount_; }
    // Pixels were written since the last Apply.
    bool HasPendingChanges() const { return pending_; }
    // Bytes held for pixels: none until one is written.
    std::size_t StoredPixelBytes() const {
        return bytes_.size() * sizeof(Color32) + floats_.size() * sizeof(Color);
    }

    // {"width": 4, "height": 4, "format": "RGBA32", "mipChain": false, "filterMode": "Point",
    //  "wrapMode": "Clamp", "fill": [0.5, 0.5, 0, 1]}; "rects" paints rectangles over the fill, in order:
    //  [{"rect": [x, y, width, height], "color": [r, g, b, a]}] (x, y from the bottom left).
    static std::shared_ptr<Texture2D> FromJson(std::string_view text, std::string_view source,
                                               std::string_view name);

private:
    Color Store(Color color) const;
    bool KeepsFloats() const;
    std::size_t PixelCount() const;
    std::size_t Index(int x, int y) const;
    Color StoredAt(std::size_t index) const;
    void Put(std::size_t index, Color stored);
    // Pixels from here on are stored one by one, each starting as the fill.
    void Materialize();
    void CheckReadable() const;

    TextureFormat format_;
    // Every pixel's colour (as stored) while none has been written.
    Color fill_ = Color::Clear();
    std::vector<Color32> bytes_;  // the 8-bit formats, once written
    std::vector<Color> floats_;   // the float formats, once written
    bool readable_ = true;
    bool pending_ = false;
    int applyCount_ = 0;
};

// A texture cameras draw into. Create() allocates it (here: marks it created).
class RenderTexture final : public Texture {
public:
    static constexpr std::string_view AssetFolder = "renderTextures";

    RenderTexture(int width, int height, int depth,
                  RenderTextureFormat format = RenderTextureFormat::Default);

    int Depth() const { return depth_; }
    RenderTextureFormat Format() const { return format_; }
    int AntiAliasing() const { return antiAliasing_; }
    // 1, 2, 4 or 8 samples; anything else throws ArgumentException.
    void SetAntiAliasing(int samples);
    bool Create();
    void Release() { created_ = false; }
    bool IsCreated() const { return created_; }

    // A texture from the shared pool of temporary targets; give it back with ReleaseTemporary.
    static std::shared_ptr<RenderTexture> GetTemporary(
        int width, int height, int depth = 0, RenderTextureFormat format = RenderTextureFormat::Default,
        int antiAliasing = 1);
    static void ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture);

    // {"width": 256, "height": 256, "depth": 16, "format": "ARGB32"}
    static std::shared_ptr<RenderTexture> FromJson(std::string_view text, std::string_view source,
                                                   std::string_view name);

private:
    int depth_;
    RenderTextureFormat format_;
    int antiAliasing_ = 1;
    bool created_ = false;
};

}  // namespace Kestrel::Engine
