/*
 * Builds mailto and store links from raw values. Both link builders pass their values through
 * Escape, which copies the bytes its predicate accepts and percent-encodes the rest; the
 * separators are added outside it, so they stay unescaped.
 */
#include "game/custom/links.h"

namespace dm::game {

namespace {

bool IsUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

// Characters a mail address may keep unescaped in a mailto link; everything
// else, "?" and "&" included, is percent-escaped so it cannot add query keys.
bool IsAddressChar(unsigned char c) {
  if (IsUnreserved(c)) return true;
  switch (c) {
    case '@':
    case '!':
    case '$':
    case '\'':
    case '(':
    case ')':
    case '*':
    case '+':
    case ',':
    case ';':
    case ':':
      return true;
    default:
      return false;
  }
}

// Works byte by byte: '&' (0x26) becomes "%26". Input must be raw, since '%' is escaped too and
// "%20" would become "%2520".
template <class Keep>
std::string Escape(std::string_view value, Keep keep) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(value.size());
  for (const char ch : value) {
    // Plain char may be signed; without the cast, a byte above 0x7F could give a negative index
    // into kHex.
    const auto c = static_cast<unsigned char>(ch);
    if (keep(c)) {
      out.push_back(ch);
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0x0F]);
    }
  }
  return out;
}

}  // namespace

std::string PercentEscape(std::string_view value) { return Escape(value, IsUnreserved); }

std::string MailtoLink(std::string_view address, std::string_view subject, std::string_view body) {
  return "mailto:" + Escape(address, IsAddressChar) + "?subject=" + PercentEscape(subject) +
         "&body=" + PercentEscape(body);
}

std::string AppDetailsLink(std::string_view packageName) {
  return "https://play.google.com/store/apps/details?id=" + PercentEscape(packageName);
}

}  // namespace dm::game
