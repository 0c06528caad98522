#pragma once
// Breaking a label into lines needs font metrics. The UI asks a
// TextMeasurer; until the renderer installs one that reads the real font,
// an approximate one is used: every glyph 0.55 of the size wide (0.6 in
// bold), lines 1.2 of the size apart.
#include <string>
#include <string_view>
#include <vector>

namespace dm {

class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  // Width of one line of UTF-8 text at that font size (same units as size).
  virtual float Width(std::string_view line, float size, bool bold) const = 0;
  // Distance from one line's top to the next line's top.
  virtual float LineHeight(float size) const = 0;
};

class ApproximateTextMeasurer : public TextMeasurer {
 public:
  float Width(std::string_view line, float size, bool bold) const override;
  float LineHeight(float size) const override;
};

// The measurer in use. Set null to go back to the approximate one; the
// caller keeps ownership and keeps it alive while installed.
const TextMeasurer& CurrentTextMeasurer();
void SetTextMeasurer(const TextMeasurer* measurer);

// Code points in a UTF-8 string (bytes that do not start a sequence are not counted).
size_t Utf8Length(std::string_view text);
// The byte length of the first `count` code points.
size_t Utf8Prefix(std::string_view text, size_t count);

// Lines of `text`: split at '\n', and when maxWidth > 0 also between words
// so that each line fits maxWidth where it can. Spaces at a break are dropped.
std::vector<std::string> BreakLines(std::string_view text, float size, bool bold, float maxWidth,
                                    const TextMeasurer& measurer);

}  // namespace dm
