/*
 * Loads fonts through FreeType and rasterises glyphs on demand into one shared 8-bit atlas. Glyph
 * looks in the cache first; on a miss it sets the face to the wanted size, renders the character,
 * asks Place for room, copies the pixels and raises the atlas version. The atlas doubles when
 * full, up to a fixed limit. The metric calls share the same faces, so each goes through Get to
 * select its size first. NextCodePoint stands apart and decodes UTF-8 text into the code points
 * that Glyph takes.
 */
#include "engine/render/font_library.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstring>
#include <string_view>
#include <unordered_map>

namespace dm {

namespace {
constexpr int kInitialAtlas = 512;
constexpr int kMaxAtlas = 4096;
constexpr int kPadding = 1;

// Packs the font id from bit 48, the size from bit 32 and the code point below. Glyph clamps sizes
// to 512, so a size never spills into the font bits.
std::uint64_t GlyphKey(std::uint32_t font, int size, char32_t cp) {
  return (static_cast<std::uint64_t>(font) << 48) ^ (static_cast<std::uint64_t>(size & 0xFFFF) << 32) ^
         static_cast<std::uint64_t>(cp);
}
}  // namespace

struct FontLibrary::Impl {
  FT_Library library = nullptr;
  struct Face {
    FT_Face face = nullptr;
    // The size last set on the face, which FreeType keeps as state; 0 means none yet, as callers
    // clamp to at least 1.
    int currentSize = 0;
  };
  std::vector<Face> faces;  // handle id - 1
  FontHandle defaults[2];
  // Remembers the attempt, not its success, so a missing default font is not looked for again on
  // every call.
  bool defaultTried[2] = {false, false};
  // Entries are never erased and unordered_map does not move its elements, so pointers returned by
  // Glyph stay valid as long as the library lives.
  std::unordered_map<std::uint64_t, GlyphInfo> glyphs;

  int atlasSize = kInitialAtlas;
  std::vector<std::uint8_t> atlas = std::vector<std::uint8_t>(kInitialAtlas * kInitialAtlas, 0);
  std::uint64_t version = 1;
  // Shelf packing: glyphs fill rows left to right; a new row opens below the tallest so far.
  int shelfX = kPadding, shelfY = kPadding, shelfHeight = 0;

  // Faces belong to the library and must be released before it.
  ~Impl() {
    for (Face& f : faces)
      if (f.face) FT_Done_Face(f.face);
    if (library) FT_Done_FreeType(library);
  }

  // The pointer leads into faces, which a later Load may reallocate, so use it at once and do not
  // store it.
  Face* Get(FontHandle h, int size) {
    if (h.id == 0 || h.id > faces.size()) return nullptr;
    Face& f = faces[h.id - 1];
    if (f.currentSize != size) {
      FT_Set_Pixel_Sizes(f.face, 0, static_cast<FT_UInt>(size));
      f.currentSize = size;
    }
    return &f;
  }

  // Old rows are copied to the same x and y, so pixel positions in cached glyphs stay right.
  // Texture coordinates divided by the old atlas size do not.
  void Grow() {
    const int bigger = atlasSize * 2;
    std::vector<std::uint8_t> next(static_cast<std::size_t>(bigger) * static_cast<std::size_t>(bigger), 0);
    for (int y = 0; y < atlasSize; ++y)
      std::memcpy(&next[static_cast<std::size_t>(y) * static_cast<std::size_t>(bigger)],
                  &atlas[static_cast<std::size_t>(y) * static_cast<std::size_t>(atlasSize)],
                  static_cast<std::size_t>(atlasSize));
    atlas.swap(next);
    atlasSize = bigger;
  }

  // Finds room for a w x h bitmap; false when even the largest atlas is full.
  bool Place(int w, int h, int& outX, int& outY) {
    for (;;) {
      // With a 512 atlas, shelfX 500 and a glyph 20 wide, 521 is past the edge: the row closes,
      // and from shelfY 1 with a tallest glyph of 30 the next one starts at 32.
      if (shelfX + w + kPadding > atlasSize) {
        shelfX = kPadding;
        shelfY += shelfHeight + kPadding;
        shelfHeight = 0;
      }
      if (shelfY + h + kPadding <= atlasSize && w + 2 * kPadding <= atlasSize) break;
      if (atlasSize >= kMaxAtlas) return false;
      // The loop then tests again, since one doubling may not be enough.
      Grow();
    }
    outX = shelfX;
    outY = shelfY;
    shelfX += w + kPadding;
    shelfHeight = std::max(shelfHeight, h);
    return true;
  }
};

FontLibrary::FontLibrary() : impl_(std::make_unique<Impl>()) {
  if (FT_Init_FreeType(&impl_->library) != 0) impl_->library = nullptr;
}
FontLibrary::~FontLibrary() = default;

FontHandle FontLibrary::Load(const std::string& path, std::string* error) {
  if (!impl_->library) {
    if (error) *error = path + ": FreeType failed to start";
    return {};
  }
  FT_Face face = nullptr;
  const FT_Error e = FT_New_Face(impl_->library, path.c_str(), 0, &face);
  if (e != 0) {
    if (error)
      *error = path + (e == FT_Err_Cannot_Open_Resource
                           ? ": cannot open font file"
                           : ": not a font FreeType can read (error " + std::to_string(e) + ")");
    return {};
  }
  impl_->faces.push_back({face, 0});
  // The id is the position plus one, leaving 0 to mean no font.
  return FontHandle{static_cast<std::uint32_t>(impl_->faces.size())};
}

FontHandle FontLibrary::Default(bool bold) {
  const int i = bold ? 1 : 0;
  if (!impl_->defaultTried[i]) {
    impl_->defaultTried[i] = true;
    // Passes no error pointer, so a failed load shows only as the empty handle.
    impl_->defaults[i] = Load(bold ? kDefaultBoldFontPath : kDefaultFontPath, nullptr);
  }
  return impl_->defaults[i];
}

const GlyphInfo* FontLibrary::Glyph(FontHandle font, int pixelSize, char32_t cp) {
  pixelSize = std::clamp(pixelSize, 1, 512);
  const std::uint64_t key = GlyphKey(font.id, pixelSize, cp);
  auto it = impl_->glyphs.find(key);
  // Blank glyphs and failed loads are cached as well, so they are not rendered again.
  if (it != impl_->glyphs.end()) return &it->second;
  Impl::Face* f = impl_->Get(font, pixelSize);
  if (!f) return nullptr;
  GlyphInfo g;
  if (FT_Load_Char(f->face, cp, FT_LOAD_RENDER) == 0) {
    const FT_GlyphSlot slot = f->face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    g.width = static_cast<int>(bm.width);
    g.height = static_cast<int>(bm.rows);
    g.bearingX = slot->bitmap_left;
    g.bearingY = slot->bitmap_top;
    // FreeType gives advances in 1/64 pixel: 640 means 10 pixels.
    g.advance = static_cast<float>(slot->advance.x) / 64.0f;
    int x = 0, y = 0;
    if (g.width > 0 && g.height > 0 && impl_->Place(g.width, g.height, x, y)) {
      for (int row = 0; row < g.height; ++row) {
        // Rows in the bitmap are pitch bytes apart, which can be more than the width. The atlas
        // size is read after Place, because Place may have grown the atlas.
        const unsigned char* src = bm.buffer + row * bm.pitch;
        std::memcpy(&impl_->atlas[static_cast<std::size_t>(y + row) * static_cast<std::size_t>(impl_->atlasSize) +
                                  static_cast<std::size_t>(x)],
                    src, static_cast<std::size_t>(g.width));
      }
      g.x = static_cast<float>(x);
      g.y = static_cast<float>(y);
      ++impl_->version;
    } else {
      g.width = g.height = 0;  // blank (space) or no room left: advance only
    }
  }
  return &impl_->glyphs.emplace(key, g).first->second;
}

float FontLibrary::Kerning(FontHandle font, int pixelSize, char32_t left, char32_t right) {
  Impl::Face* f = impl_->Get(font, std::clamp(pixelSize, 1, 512));
  if (!f || !FT_HAS_KERNING(f->face)) return 0.0f;
  FT_Vector k{0, 0};
  // Kerning comes back scaled to the size Get selected, again in 1/64 pixel: -64 draws the pair
  // one pixel closer.
  FT_Get_Kerning(f->face, FT_Get_Char_Index(f->face, left), FT_Get_Char_Index(f->face, right), FT_KERNING_DEFAULT, &k);
  return static_cast<float>(k.x) / 64.0f;
}

float FontLibrary::LineHeight(FontHandle font, int pixelSize) {
  Impl::Face* f = impl_->Get(font, std::clamp(pixelSize, 1, 512));
  return f ? static_cast<float>(f->face->size->metrics.height) / 64.0f : static_cast<float>(pixelSize);
}

float FontLibrary::Ascender(FontHandle font, int pixelSize) {
  Impl::Face* f = impl_->Get(font, std::clamp(pixelSize, 1, 512));
  // Without a font the estimate is 0.8 of the size, so 20 gives 16; LineHeight likewise falls back
  // to the size itself.
  return f ? static_cast<float>(f->face->size->metrics.ascender) / 64.0f : static_cast<float>(pixelSize) * 0.8f;
}

int FontLibrary::AtlasSize() const { return impl_->atlasSize; }
const std::vector<std::uint8_t>& FontLibrary::AtlasPixels() const { return impl_->atlas; }
std::uint64_t FontLibrary::AtlasVersion() const { return impl_->version; }

// Needs i below s.size(). Each path moves i forward by at least one byte, so a loop over the text
// always ends, and malformed input yields the replacement character 0xFFFD.
char32_t NextCodePoint(std::string_view s, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = byte(i);
  int extra = 0;
  char32_t cp = 0;
  if (c < 0x80) {
    ++i;
    return c;
  } else if ((c & 0xE0) == 0xC0) {
    extra = 1;
    cp = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    extra = 2;
    cp = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    extra = 3;
    cp = c & 0x07;
  } else {
    ++i;
    return 0xFFFD;
  }
  // The sequence is cut off by the end of the text; the remaining bytes are consumed as one
  // replacement character.
  if (i + static_cast<std::size_t>(extra) >= s.size()) {
    i = s.size();
    return 0xFFFD;
  }
  for (int k = 1; k <= extra; ++k) {
    const unsigned char cc = byte(i + static_cast<std::size_t>(k));
    if ((cc & 0xC0) != 0x80) {
      // Stops on the offending byte rather than after it, so a character that starts there is
      // still decoded by the next call.
      i += static_cast<std::size_t>(k);
      return 0xFFFD;
    }
    // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
    cp = (cp << 6) | (cc & 0x3F);
  }
  i += static_cast<std::size_t>(extra) + 1;
  return cp;
}

}  // namespace dm
