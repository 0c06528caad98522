// Percent-escaping of the values put into links, the mail link and the
// store page link.
#include "game/custom/links.h"

#include <gtest/gtest.h>

namespace dm::test {
namespace {

// Pins the escaping rule with pairs of input and output: letters, digits and - . _ ~ pass
// unchanged, every other byte becomes % and two uppercase hex digits. Text is escaped per UTF-8
// byte, so ß gives %C3%9F, and a space gives %20 while a real plus gives %2B.
TEST(Links, QueryValuesAreEscapedWhole) {
  struct Case {
    const char* value;
    const char* escaped;
  };
  const Case cases[] = {
      {"com.quillmarsh.dunmoravel", "com.quillmarsh.dunmoravel"},
      {"AZaz09-._~", "AZaz09-._~"},
      {"Player Feedback | Dunmoravel", "Player%20Feedback%20%7C%20Dunmoravel"},
      {"a&id=evil?x#y", "a%26id%3Devil%3Fx%23y"},
      {"50% + more/less", "50%25%20%2B%20more%2Fless"},
      {"Straße ñ", "Stra%C3%9Fe%20%C3%B1"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(game::PercentEscape(c.value), c.escaped) << c.value;
}

// The body key stays even when its text is empty. In the address @ is kept, but ?, = and & are
// escaped.
TEST(Links, TheMailLinkCarriesSubjectAndBodyAsItsOnlyKeys) {
  EXPECT_EQ(game::MailtoLink("feedback@quillmarsh.example", "Player Feedback | Dunmoravel", ""),
            "mailto:feedback@quillmarsh.example?subject=Player%20Feedback%20%7C%20Dunmoravel&body=");
  // An odd address cannot add keys or end the address early.
  EXPECT_EQ(game::MailtoLink("a b?cc=x@y.example&z", "Hi & bye", "line 1\nline 2"),
            "mailto:a%20b%3Fcc%3Dx@y.example%26z?subject=Hi%20%26%20bye&body=line%201%0Aline%202");
}

TEST(Links, TheStorePageTakesThePackageNameAsItsId) {
  EXPECT_EQ(game::AppDetailsLink("com.quillmarsh.dunmoravel"),
            "https://play.google.com/store/apps/details?id=com.quillmarsh.dunmoravel");
  // Left raw, the & would start a second parameter, hl.
  EXPECT_EQ(game::AppDetailsLink("com.x&hl=fr ü"),
            "https://play.google.com/store/apps/details?id=com.x%26hl%3Dfr%20%C3%BC");
}

}  // namespace
}  // namespace dm::test
