// The preference store: kinds, defaults for missing keys, crash-safe files,
// and a damaged file that is kept aside while the game starts afresh.
#include "engine/prefs/prefs.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/files/files.h"
#include "tests/engine/temp_dir.h"

namespace dm::test {
namespace {

// Writes preferences with one PrefStore and reads them with a second one opened on the same path,
// so the values must have passed through the file and not just through memory. Further tests cover
// when Save touches the disk, what Open does with a file it cannot read, and the whole-file writes
// and reads of Files. Each test works in a temporary folder of its own.
TEST(Prefs, KindsAreKeptAndMissingKeysReadAsDefaults) {
  TempDir dir;
  PrefStore p;
  p.Open(dir.File("prefs.json"));
  p.SetString("Graphics", "High");
  p.SetInt("Day", 3);
  p.SetFloat("MusicVolume", -15.5f);
  // A key of another kind reads as that kind's default.
  EXPECT_EQ(p.GetInt("Graphics"), 0);
  EXPECT_EQ(p.GetString("Day"), "");
  EXPECT_EQ(p.GetFloat("Day"), 0.0f);
  EXPECT_EQ(p.GetString("Missing"), "");
  EXPECT_EQ(p.GetInt("Missing"), 0);
  EXPECT_FALSE(p.HasKey("Missing"));
  ASSERT_TRUE(p.Save());

  PrefStore q;
  q.Open(dir.File("prefs.json"));
  EXPECT_EQ(q.GetString("Graphics"), "High");
  EXPECT_EQ(q.GetInt("Day"), 3);
  EXPECT_EQ(q.GetFloat("MusicVolume"), -15.5f);
  PrefKind kind;
  ASSERT_TRUE(q.KindOf("MusicVolume", kind));
  EXPECT_EQ(kind, PrefKind::Float);
  // A finished Save leaves no temporary file beside the store.
  EXPECT_FALSE(Files::Exists(dir.File("prefs.json.tmp")));
}

TEST(Prefs, ExtremeValuesRoundTrip) {
  TempDir dir;
  PrefStore p;
  p.Open(dir.File("prefs.json"));
  p.SetInt("Min", INT32_MIN);
  p.SetInt("Max", INT32_MAX);
  p.SetFloat("Tiny", 1e-30f);
  // A third has no exact decimal form, so the exact comparison after reloading holds only if
  // enough digits are written; nine significant digits are enough for any float.
  p.SetFloat("Third", 1.0f / 3.0f);
  p.SetString("Unicode", "Straße \"quoted\"\n");
  ASSERT_TRUE(p.Save());
  PrefStore q;
  q.Open(dir.File("prefs.json"));
  EXPECT_EQ(q.GetInt("Min"), INT32_MIN);
  EXPECT_EQ(q.GetInt("Max"), INT32_MAX);
  EXPECT_EQ(q.GetFloat("Tiny"), 1e-30f);
  EXPECT_EQ(q.GetFloat("Third"), 1.0f / 3.0f);
  EXPECT_EQ(q.GetString("Unicode"), "Straße \"quoted\"\n");
  // A whole float is shown without a decimal point or trailing zeros.
  EXPECT_EQ(PrefValueText(PrefValue(-15.0f)), "-15");
}

TEST(Prefs, SaveWritesOnlyWhenSomethingChanged) {
  TempDir dir;
  PrefStore p;
  p.Open(dir.File("prefs.json"));
  // Saving an untouched store counts as success although no file is made.
  EXPECT_TRUE(p.Save());
  EXPECT_FALSE(Files::Exists(dir.File("prefs.json")));
  p.SetString("A", "x");
  EXPECT_TRUE(p.dirty());
  p.Save();
  EXPECT_FALSE(p.dirty());
  p.SetString("A", "x");  // the same value again
  EXPECT_FALSE(p.dirty());
}

TEST(Prefs, ADamagedFileIsKeptAsideAndTheStoreStartsEmpty) {
  // In order: JSON cut off in the middle of a value, text that is not JSON, a string where an
  // integer belongs, an integer too large for 32 bits, and an array where an object is expected.
  // The third and fourth are valid JSON, so the values must be checked as well as the syntax.
  const char* damaged[] = {"{\"format\": 1, \"values\": {\"A\": {\"text\": ", "not json at all",
                           "{\"values\": {\"A\": {\"int\": \"seven\"}}}",
                           "{\"values\": {\"A\": {\"int\": 99999999999}}}", "[]"};
  Log::SetQuiet(true);
  for (const char* text : damaged) {
    TempDir dir;
    dir.Write("prefs.json", text);
    PrefStore p;
    p.Open(dir.File("prefs.json"));
    EXPECT_TRUE(p.values().empty()) << text;
    // The damaged file is moved and not copied: its text is found unchanged under the .corrupt
    // name, and the old name is free for the next Save.
    EXPECT_EQ(dir.Read("prefs.json.corrupt"), text);
    EXPECT_FALSE(Files::Exists(dir.File("prefs.json")));
    p.SetString("A", "fresh");
    EXPECT_TRUE(p.Save());
  }
  Log::SetQuiet(false);
}

TEST(Files, AtomicWriteReplacesWholeAndLeavesNoTemporary) {
  TempDir dir;
  std::string error;
  ASSERT_TRUE(Files::WriteAtomic(dir.File("save"), std::string(1000, 'a'), error)) << error;
  ASSERT_TRUE(Files::WriteAtomic(dir.File("save"), std::string("short"), error)) << error;
  EXPECT_EQ(dir.Read("save"), "short");  // no old bytes behind the new content
  EXPECT_FALSE(Files::Exists(dir.File("save.tmp")));
  // WriteAtomic does not create missing parent folders; it fails, and the error has to name the
  // path.
  EXPECT_FALSE(Files::WriteAtomic(dir.File("no/such/folder/save"), std::string("x"), error));
  EXPECT_NE(error.find("no/such/folder"), std::string::npos);
  std::vector<uint8_t> bytes;
  EXPECT_FALSE(Files::ReadAll(dir.File("missing"), bytes, error));
  EXPECT_NE(error.find("missing"), std::string::npos);
}

}  // namespace
}  // namespace dm::test
