#pragma once
// Fonts through FreeType and one shared glyph atlas (8-bit coverage). Glyphs are rasterised on
// first use per (font, pixel size, code point). The atlas only grows (doubling, existing glyphs
// keep their pixel positions) so texture coordinates handed out earlier in a frame stay valid;
// that is why glyph uvs are in atlas pixels. Renderer-internal; no FreeType type leaks out.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/render_types.h"

namespace dm {

struct GlyphInfo {
  float x = 0, y = 0;         // top-left in the atlas, pixels
  int width = 0, height = 0;  // bitmap size
  int bearingX = 0;           // pen -> bitmap left
  int bearingY = 0;           // baseline -> bitmap top (up)
  float advance = 0;          // pen step, pixels
};

inline constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kDefaultBoldFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

class FontLibrary {
 public:
  FontLibrary();
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // Loads a TrueType/OpenType file; none and *error ("<path>: <why>") on failure.
  FontHandle Load(const std::string& path, std::string* error);
  // DejaVu Sans (bold: DejaVu Sans Bold), loaded on first use; none if the file is missing.
  FontHandle Default(bool bold = false);

  // nullptr when the font is unknown. Missing code points give the font's replacement glyph.
  const GlyphInfo* Glyph(FontHandle font, int pixelSize, char32_t codePoint);
  float Kerning(FontHandle font, int pixelSize, char32_t left, char32_t right);
  float LineHeight(FontHandle font, int pixelSize);
  float Ascender(FontHandle font, int pixelSize);

  int AtlasSize() const;
  const std::vector<std::uint8_t>& AtlasPixels() const;  // AtlasSize()^2 bytes
  // Bumped whenever atlas pixels change; the renderer re-uploads when it differs.
  std::uint64_t AtlasVersion() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Decodes one UTF-8 code point at text[i] and advances i; invalid bytes give U+FFFD.
char32_t NextCodePoint(std::string_view text, std::size_t& i);

}  // namespace dm
