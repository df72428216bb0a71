/*
 * Keeps texture pixels in memory and loads textures and render targets from JSON. A texture starts
 * as one fill colour; the first write expands it into a byte or float array, chosen by its format,
 * and reads fall back to the fill while both arrays are empty. Colours pass through Store on the
 * way in, so reading gives back what the format can hold. Writes mark the texture pending until
 * Apply, which can also end pixel access for good. Render targets hold no pixels, only settings
 * and a created flag.
 */
#include "platform/engine/rendering/Texture.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/base/Exceptions.h"
#include "platform/engine/scenes/AssetLibrary.h"

namespace Kestrel::Engine {

namespace {

constexpr int MaxTextureSize = Texture2D::MaxSize;

void CheckSize(int width, int height) {
    if (width <= 0 || height <= 0 || width > MaxTextureSize || height > MaxTextureSize) {
        throw ArgumentException(fmt::format("A texture of {}x{} pixels cannot be made", width, height));
    }
}

// Counts the levels from the longer side down to 1, halving with integer division: 256x64 gives 9,
// and 5x3 gives 3 (5, 2, 1).
int MipCount(int width, int height, bool mipChain) {
    if (!mipChain) {
        return 1;
    }
    int count = 1;
    for (int size = std::max(width, height); size > 1; size /= 2) {
        ++count;
    }
    return count;
}

// Rounds to the nearest of the 256 steps a byte can hold, after clamping to 0..1: 0.5 becomes
// 128/255, about 0.502.
float Quantize(float value) {
    return std::round(std::clamp(value, 0.0f, 1.0f) * 255.0f) / 255.0f;
}

// Maps a coordinate into 0..size-1. With size 4, Repeat turns -1 into 3 and 5 into 1; the other
// modes clamp them to 0 and 3.
int Wrap(int coordinate, int size, TextureWrapMode mode) {
    if (coordinate >= 0 && coordinate < size) {
        return coordinate;
    }
    if (mode == TextureWrapMode::Repeat) {
        const int m = coordinate % size;
        // The remainder of a negative number is negative or zero in C++, so it is shifted up by
        // one size.
        return m < 0 ? m + size : m;
    }
    return std::clamp(coordinate, 0, size - 1);
}

}  // namespace

// The comma expression runs the size check before the base class is built. MipCount may be
// evaluated before that check, which does no harm: its loop does not run for sizes of 1 or less.
Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipChain)
    : Texture((CheckSize(width, height), width), height, MipCount(width, height, mipChain)),
      format_(format) {}

// Gives the colour as this format would return it. Channels the format lacks get fixed values:
// Alpha8 reads as white with the alpha, R8 as red with no green or blue and full alpha.
Color Texture2D::Store(Color c) const {
    switch (format_) {
        case TextureFormat::RGBAHalf:
        case TextureFormat::RGBAFloat:
            return c;
        case TextureFormat::Alpha8:
            return {1, 1, 1, Quantize(c.a)};
        case TextureFormat::R8:
            return {Quantize(c.r), 0, 0, 1};
        case TextureFormat::RGB24:
            return {Quantize(c.r), Quantize(c.g), Quantize(c.b), 1};
        default:
            return {Quantize(c.r), Quantize(c.g), Quantize(c.b), Quantize(c.a)};
    }
}

bool Texture2D::KeepsFloats() const {
    return format_ == TextureFormat::RGBAHalf || format_ == TextureFormat::RGBAFloat;
}

std::size_t Texture2D::PixelCount() const {
    return static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
}

// Applies the wrap mode to each axis, then counts row by row: in a texture 4 wide, (1, 2) is index
// 9.
std::size_t Texture2D::Index(int x, int y) const {
    const int wx = Wrap(x, width_, wrapMode_);
    const int wy = Wrap(y, height_, wrapMode_);
    return static_cast<std::size_t>(wy) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(wx);
}

// At most one array is in use, and a size is at least 1x1, so two empty arrays mean that no pixel
// is stored and the fill answers for every index.
Color Texture2D::StoredAt(std::size_t index) const {
    if (!floats_.empty()) {
        return floats_[index];
    }
    if (!bytes_.empty()) {
        return bytes_[index].ToColor();
    }
    return fill_;
}

// Needs Materialize to have run, since it indexes straight into the array, and a colour that has
// already been through Store.
void Texture2D::Put(std::size_t index, Color stored) {
    if (KeepsFloats()) {
        floats_[index] = stored;
    } else {
        bytes_[index] = Color32::FromColor(stored);
    }
}

// Does nothing once an array exists, so writers can call it each time without losing earlier
// pixels. From then on the fill is not read until Reinitialize empties the arrays.
void Texture2D::Materialize() {
    if (!floats_.empty() || !bytes_.empty()) {
        return;
    }
    if (KeepsFloats()) {
        floats_.assign(PixelCount(), fill_);
    } else {
        bytes_.assign(PixelCount(), Color32::FromColor(fill_));
    }
}

// Nothing sets readable_ back to true, so a texture given up through Apply keeps failing here.
void Texture2D::CheckReadable() const {
    if (!readable_) {
        throw InvalidOperationException(fmt::format("Texture '{}' is not readable", name_));
    }
}

Color Texture2D::GetPixel(int x, int y) const {
    CheckReadable();
    return StoredAt(Index(x, y));
}

void Texture2D::SetPixel(int x, int y, Color color) {
    CheckReadable();
    // Unlike GetPixel, a write does not wrap. Returning before Materialize means an ignored write
    // neither allocates pixels nor marks the texture pending.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return;  // the engine ignores writes outside the texture
    }
    Materialize();
    Put(Index(x, y), Store(color));
    pending_ = true;
}

std::vector<Color> Texture2D::GetPixels() const {
    CheckReadable();
    // An unwritten texture answers from the fill and stays without stored pixels.
    if (floats_.empty() && bytes_.empty()) {
        return std::vector<Color>(PixelCount(), fill_);
    }
    std::vector<Color> result;
    result.reserve(PixelCount());
    for (std::size_t i = 0; i < PixelCount(); ++i) {
        result.push_back(StoredAt(i));
    }
    return result;
}

void Texture2D::SetPixels(const std::vector<Color>& colors) {
    CheckReadable();
    // Checked before anything is stored, so a wrong count leaves the texture as it was.
    if (colors.size() != PixelCount()) {
        throw ArgumentException(
            fmt::format("Texture '{}' has {} pixels, {} were given", name_, PixelCount(), colors.size()));
    }
    Materialize();
    for (std::size_t i = 0; i < colors.size(); ++i) {
        Put(i, Store(colors[i]));
    }
    pending_ = true;
}

std::vector<Color32> Texture2D::GetPixels32() const {
    CheckReadable();
    // The byte formats can hand out a copy of their array as it is; float pixels, or a lone fill,
    // are converted one by one below.
    if (floats_.empty() && !bytes_.empty()) {
        return bytes_;
    }
    std::vector<Color32> result;
    result.reserve(PixelCount());
    for (std::size_t i = 0; i < PixelCount(); ++i) {
        result.push_back(Color32::FromColor(StoredAt(i)));
    }
    return result;
}

void Texture2D::SetPixels32(const std::vector<Color32>& colors) {
    if (format_ == TextureFormat::RGBA32 || format_ == TextureFormat::ARGB32) {
        // Four 8-bit channels store bytes as they come: no trip through floats.
        CheckReadable();
        if (colors.size() != PixelCount()) {
            throw ArgumentException(
                fmt::format("Texture '{}' has {} pixels, {} were given", name_, PixelCount(), colors.size()));
        }
        // Replaces the whole array, so there is no need to expand the fill first.
        bytes_.assign(colors.begin(), colors.end());
        pending_ = true;
        return;
    }
    // The other formats must drop channels or store floats, so they go through SetPixels, which
    // also does the readable and count checks.
    std::vector<Color> converted;
    converted.reserve(colors.size());
    for (const Color32& c : colors) {
        converted.push_back(c.ToColor());
    }
    SetPixels(converted);
}

// The size is checked first, so a bad one throws with the old pixels intact. Emptying both arrays
// brings the texture back to a single fill colour; the format stays.
void Texture2D::Reinitialize(int width, int height) {
    CheckSize(width, height);
    width_ = width;
    height_ = height;
    fill_ = Color::Clear();
    bytes_.clear();
    bytes_.shrink_to_fit();
    floats_.clear();
    floats_.shrink_to_fit();
    pending_ = true;
}

// Needs a readable texture, so a second call after giving up the pixels throws. The count rises
// even when nothing was pending.
void Texture2D::Apply(bool, bool makeNoLongerReadable) {
    CheckReadable();
    ++applyCount_;
    pending_ = false;
    if (makeNoLongerReadable) {
        readable_ = false;
        // Nothing can read them any more.
        bytes_ = {};
        floats_ = {};
    }
}

std::shared_ptr<Texture2D> Texture2D::FromJson(std::string_view text, std::string_view source,
                                               std::string_view name) {
    std::shared_ptr<Texture2D> texture;
    ReadAssetJson(text, source, [&](const FieldValue& root) {
        root.ExpectOnly({"width", "height", "format", "mipChain", "filterMode", "wrapMode", "fill", "rects"});
        const auto width = static_cast<int>(root["width"].AsInt(1, MaxTextureSize));
        const auto height = static_cast<int>(root["height"].AsInt(1, MaxTextureSize));
        TextureFormat format = TextureFormat::RGBA32;
        bool mipChain = true;
        if (root.Has("format")) {
            root["format"].Read(format);
        }
        if (root.Has("mipChain")) {
            mipChain = root["mipChain"].AsBool();
        }
        // Format and mip chain are read before this point because the constructor fixes both.
        texture = std::make_shared<Texture2D>(width, height, format, mipChain);
        texture->SetName(std::string(name));
        if (root.Has("filterMode")) {
            root["filterMode"].Read(texture->filterMode_);
        }
        if (root.Has("wrapMode")) {
            root["wrapMode"].Read(texture->wrapMode_);
        }
        if (root.Has("fill")) {
            Color fill;
            root["fill"].Read(fill);
            // Set directly rather than pixel by pixel, so a texture with only a fill stores no
            // pixels. It has to come before the rectangles, as the first painted pixel copies the
            // fill into the whole array.
            texture->fill_ = texture->Store(fill);
        }
        if (root.Has("rects")) {
            const FieldValue rects = root["rects"];
            for (std::size_t i = 0; i < rects.Size(); ++i) {
                const FieldValue entry = rects[i];
                entry.ExpectOnly({"rect", "color"});
                const FieldValue rect = entry["rect"];
                if (rect.Size() != 4) {
                    rect.Fail("a rectangle is [x, y, width, height]");
                }
                // The limits for width and height depend on the corner, keeping the rectangle
                // inside: at x = 3 in a texture 4 wide, w can be at most 1. A width or height of 0
                // paints nothing.
                const auto x = static_cast<int>(rect[0].AsInt(0, width - 1));
                const auto y = static_cast<int>(rect[1].AsInt(0, height - 1));
                const auto w = static_cast<int>(rect[2].AsInt(0, width - x));
                const auto h = static_cast<int>(rect[3].AsInt(0, height - y));
                Color color;
                entry["color"].Read(color);
                for (int row = y; row < y + h; ++row) {
                    for (int column = x; column < x + w; ++column) {
                        texture->SetPixel(column, row, color);
                    }
                }
            }
            // SetPixel marked the texture pending, but colours from the file are its starting
            // state, not a change awaiting Apply.
            texture->pending_ = false;
        }
    });
    return texture;
}

// Depth is 0 when left out. The result is not yet marked created; that takes a call to Create.
std::shared_ptr<RenderTexture> RenderTexture::FromJson(std::string_view text, std::string_view source,
                                                       std::string_view name) {
    std::shared_ptr<RenderTexture> texture;
    ReadAssetJson(text, source, [&](const FieldValue& root) {
        root.ExpectOnly({"width", "height", "depth", "format"});
        const auto width = static_cast<int>(root["width"].AsInt(1, MaxTextureSize));
        const auto height = static_cast<int>(root["height"].AsInt(1, MaxTextureSize));
        int depth = 0;
        if (root.Has("depth")) {
            depth = static_cast<int>(root["depth"].AsInt(0, 32));
        }
        RenderTextureFormat format = RenderTextureFormat::Default;
        if (root.Has("format")) {
            root["format"].Read(format);
        }
        texture = std::make_shared<RenderTexture>(width, height, depth, format);
        texture->SetName(std::string(name));
    });
    return texture;
}

// Checks the size before the base is built, as Texture2D does, and always has a single mip level.
RenderTexture::RenderTexture(int width, int height, int depth, RenderTextureFormat format)
    : Texture((CheckSize(width, height), width), height, 1), depth_(depth), format_(format) {}

void RenderTexture::SetAntiAliasing(int samples) {
    if (samples != 1 && samples != 2 && samples != 4 && samples != 8) {
        throw ArgumentException(fmt::format("{} anti-aliasing samples: must be 1, 2, 4 or 8", samples));
    }
    antiAliasing_ = samples;
}

bool RenderTexture::Create() {
    created_ = true;
    return true;
}

// Makes a new texture on each call and returns it already created. A bad size or sample count
// throws.
std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(int width, int height, int depth,
                                                           RenderTextureFormat format, int antiAliasing) {
    auto texture = std::make_shared<RenderTexture>(width, height, depth, format);
    texture->SetAntiAliasing(antiAliasing);
    texture->Create();
    return texture;
}

// Only clears the created flag, and accepts null. The object itself lives as long as someone holds
// the pointer.
void RenderTexture::ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture) {
    if (texture) {
        texture->Release();
    }
}

}  // namespace Kestrel::Engine
