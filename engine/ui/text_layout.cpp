/*
 * Splits a label into lines using widths from whichever measurer is current. BreakLines cuts the
 * text at '\n' and hands only the paragraphs that are too wide to the word wrapper; the UTF-8
 * helpers count and cut by code point, and the approximate measurer derives its widths from that
 * count.
 */
#include "engine/ui/text_layout.h"

namespace dm {

namespace {
const TextMeasurer* gMeasurer = nullptr;
const ApproximateTextMeasurer gApproximate;

// UTF-8 continuation bytes have the form 10xxxxxx, so masking the top two bits picks them out.
bool StartsCodePoint(char c) { return (static_cast<unsigned char>(c) & 0xC0u) != 0x80u; }

// Greedy word wrap of one paragraph (no '\n' inside).
void WrapParagraph(std::string_view para, float size, bool bold, float maxWidth, const TextMeasurer& m,
                   std::vector<std::string>& out) {
  std::string line;
  size_t i = 0;
  while (i < para.size()) {
    while (i < para.size() && para[i] == ' ') ++i;  // spaces between words
    size_t j = i;
    while (j < para.size() && para[j] != ' ') ++j;
    if (i == j) break;
    const std::string_view word = para.substr(i, j - i);
    std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
    // The empty-line test lets a word wider than maxWidth stand alone instead of pushing a blank
    // line before it.
    if (!line.empty() && m.Width(candidate, size, bold) > maxWidth) {
      out.push_back(std::move(line));
      line = std::string(word);
    } else {
      line = std::move(candidate);
    }
    i = j;
  }
  // Flushes the last line; a paragraph of spaces alone ends up here as one empty line.
  out.push_back(std::move(line));
}
}  // namespace

float ApproximateTextMeasurer::Width(std::string_view line, float size, bool bold) const {
  return static_cast<float>(Utf8Length(line)) * size * (bold ? 0.6f : 0.55f);
}
float ApproximateTextMeasurer::LineHeight(float size) const { return size * 1.2f; }

const TextMeasurer& CurrentTextMeasurer() { return gMeasurer ? *gMeasurer : gApproximate; }
void SetTextMeasurer(const TextMeasurer* measurer) { gMeasurer = measurer; }

size_t Utf8Length(std::string_view text) {
  size_t n = 0;
  for (char c : text)
    if (StartsCodePoint(c)) ++n;
  return n;
}

size_t Utf8Prefix(std::string_view text, size_t count) {
  size_t seen = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (StartsCodePoint(text[i])) {
      // Tested before counting, so the result is where the next code point starts: for "aéb" and
      // count 2, the loop passes bytes 0 to 2 and returns 3.
      if (seen == count) return i;
      ++seen;
    }
  }
  return text.size();
}

std::vector<std::string> BreakLines(std::string_view text, float size, bool bold, float maxWidth,
                                    const TextMeasurer& measurer) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    const size_t nl = text.find('\n', start);
    const std::string_view para =
        text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    if (maxWidth > 0.0f && measurer.Width(para, size, bold) > maxWidth)
      WrapParagraph(para, size, bold, maxWidth, measurer, out);
    else
      out.emplace_back(para);
    // Leaving only after the push means empty text gives one empty line, and a trailing '\n' adds
    // one.
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  return out;
}

}  // namespace dm
