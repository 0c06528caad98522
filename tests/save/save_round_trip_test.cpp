// Every record the game can hold must come back unchanged from
// EncodeTruckGameData -> DecodeTruckGameData, and the encoded stream must be
// read the same by the independent pieces of the format it relies on.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/game_state/save/save_codec.h"

namespace dm::game {
namespace {

// Builds sample records, runs each through EncodeTruckGameData and DecodeTruckGameData, and
// compares both the record and the bytes that come back. The parameterized test covers whole
// records, where writer and reader could agree on the same mistake. The two SaveWriter tests close
// that gap by using Count to look for exact byte sequences in the encoded stream.
TruckGameData FreshFile() {
  TruckGameData d;
  d.PlayerName = "Player Name";
  d.PlayerGender = "Male";
  d.PlayerCompanyName = "Compnay Name";
  d.GameLanguage = "English";
  return d;
}

TruckGameData FullRecord() {
  TruckGameData d;
  // The smallest 32-bit int has to be computed, because 2147483648 does not fit an int before the
  // minus sign applies.
  d.TotalCash = -2147483647 - 1;
  d.IsProfileCreated = true;
  d.PlayerName = "Zoë Ålund 運転手";
  d.PlayerGender = "Female";
  // 307 bytes is 2 * 128 + 51, so the prefix is 0xB3 0x02.
  d.PlayerCompanyName = std::string(300, 'x') + "Haulage";  // needs a 2-byte length prefix
  d.GameLanguage = "Čeština";
  d.PlayerCurrentImageNumber = 7;
  d.PlayerCompanyCurrentImageNumber = 2147483647;
  d.PlayerCountryCurrentImageNumber = 12;
  d.texture = std::vector<uint8_t>(1000);
  // The cast wraps modulo 256, so i = 37 gives 259 - 256 = 3. As 7 is odd, the first 256 bytes
  // take every byte value once.
  for (size_t i = 0; i < d.texture->size(); ++i) (*d.texture)[i] = static_cast<uint8_t>(i * 7);
  d.IsTrucksDataPopulated = true;
  d.TotalTrucks = 9;
  d.CurrentTruck = 8;
  d.TruckUnlockedOrNot = std::vector<bool>{true, false, false, true, false, true, true, false, true};
  d.CustomBillboardTexture = std::vector<uint8_t>{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  return d;
}

// An optional holding an empty vector differs from one holding nothing, so the decoder must keep
// the two apart.
TruckGameData EmptyTextsAndArrays() {
  TruckGameData d;
  d.texture = std::vector<uint8_t>{};
  d.TruckUnlockedOrNot = std::vector<bool>{};
  d.CustomBillboardTexture = std::vector<uint8_t>{};
  return d;
}

TruckGameData RepeatedTexts() {
  TruckGameData d = FreshFile();
  d.PlayerName = "Same";
  d.PlayerGender = "Same";
  d.PlayerCompanyName = "Same";
  d.GameLanguage = "Other";
  return d;
}

struct RoundTripCase {
  const char* name;
  TruckGameData record;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RoundTripCase.
void PrintTo(const RoundTripCase& test_case, std::ostream* out) { *out << test_case.name; }

class SaveRoundTrip : public testing::TestWithParam<RoundTripCase> {};

// The decode must succeed before its data means anything, hence the ASSERT. Encoding again also
// catches differences that record equality does not look at.
TEST_P(SaveRoundTrip, DecodesToTheSameRecordAndReencodesToTheSameBytes) {
  const std::vector<uint8_t> bytes = EncodeTruckGameData(GetParam().record);
  const SaveDecodeResult result = DecodeTruckGameData(bytes);
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(result.data, GetParam().record);
  EXPECT_EQ(EncodeTruckGameData(result.data), bytes);
}

INSTANTIATE_TEST_SUITE_P(Records, SaveRoundTrip,
                         testing::Values(RoundTripCase{"FreshFile", FreshFile()}, RoundTripCase{"Full", FullRecord()},
                                         RoundTripCase{"Defaults", TruckGameData{}},
                                         RoundTripCase{"EmptyTextsAndArrays", EmptyTextsAndArrays()},
                                         RoundTripCase{"RepeatedTexts", RepeatedTexts()}),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

// Counts overlapping matches, since each search restarts one byte after the last hit: {1, 1}
// occurs twice in {1, 1, 1}.
size_t Count(const std::vector<uint8_t>& haystack, const std::vector<uint8_t>& needle) {
  size_t count = 0;
  for (auto it = haystack.begin();
       (it = std::search(it, haystack.end(), needle.begin(), needle.end())) != haystack.end(); ++it) {
    ++count;
  }
  return count;
}

// A round trip would also pass if the text were written three times, so this looks at the bytes.
TEST(SaveWriter, WritesARepeatedTextOnceAndRefersBackToIt) {
  const std::vector<uint8_t> bytes = EncodeTruckGameData(RepeatedTexts());
  // BinaryObjectString 3 = "Same", then two MemberReferences to id 3.
  const std::vector<uint8_t> same{0x06, 0x03, 0x00, 0x00, 0x00, 0x04, 'S', 'a', 'm', 'e'};
  const std::vector<uint8_t> back_reference{0x09, 0x03, 0x00, 0x00, 0x00};
  EXPECT_EQ(Count(bytes, same), 1u);
  EXPECT_EQ(Count(bytes, back_reference), 2u);
  // "Other" takes the next id, 4.
  EXPECT_EQ(Count(bytes, {0x06, 0x04, 0x00, 0x00, 0x00, 0x05, 'O', 't', 'h', 'e', 'r'}), 1u);
}

TEST(SaveWriter, PrefixesALongTextWithTwoLengthBytes) {
  TruckGameData d = FreshFile();
  d.PlayerName = std::string(200, 'n');  // 200 = 0xC8 -> 0xC8 0x01
  const std::vector<uint8_t> bytes = EncodeTruckGameData(d);
  // The id takes four bytes, low byte first. The length follows in groups of seven bits: 200 = 128
  // + 72, giving 72 + 0x80 = 0xC8, then 1.
  std::vector<uint8_t> record{0x06, 0x03, 0x00, 0x00, 0x00, 0xC8, 0x01};
  record.insert(record.end(), 200, 'n');
  EXPECT_EQ(Count(bytes, record), 1u);
}

}  // namespace
}  // namespace dm::game
