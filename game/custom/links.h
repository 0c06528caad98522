#pragma once
// Links the game hands to the operating system: query values and mail
// addresses percent-escaped (RFC 3986 / RFC 6068), so that a package name, a
// subject or an address with spaces, '&', '|', '?', '#' or non-ASCII letters
// arrives whole as the one value it is, and never adds keys of its own.
#include <string>
#include <string_view>

namespace dm::game {

// Every byte outside the unreserved set (A-Z a-z 0-9 - . _ ~) as %XX, upper-case
// hex; UTF-8 letters become one %XX per byte. A space is "%20", never '+'
// (mail programs do not read '+' as a space).
std::string PercentEscape(std::string_view value);

// "mailto:ADDRESS?subject=SUBJECT&body=BODY". The address keeps '@' and the
// characters RFC 6068 allows in it; anything else ('?', '&', '%', '#', spaces)
// is escaped, so an odd address cannot inject query keys.
std::string MailtoLink(std::string_view address, std::string_view subject, std::string_view body);

// The store's app-details page: "https://play.google.com/store/apps/details?id=PACKAGE".
std::string AppDetailsLink(std::string_view packageName);

}  // namespace dm::game
