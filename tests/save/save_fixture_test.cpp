// The writer against a stream written by hand from the record layouts, and
// the reader against the forms other writers of the format use.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/game_state/save/save_codec.h"
#include "tests/save/hand_fixtures.h"
#include "tests/save/nrbf_test_stream.h"

namespace dm::game {
namespace {

using test::Bytes;
using test::operator+;
using test::I32;
using test::Null;
using test::Ref;
using test::StringRecord;

TEST(SaveFixture, WriterProducesTheHandWrittenStreamExactly) {
  const Bytes& fixture = test::FixtureABytes();
  // Cuts off the six leftover bytes, which the writer has no reason to produce.
  const Bytes message(fixture.begin(), fixture.end() - test::kFixtureATrailingBytes);
  const Bytes written = EncodeTruckGameData(test::FixtureARecord());
  // Must come before the loop, which indexes message by the length of written.
  ASSERT_EQ(written.size(), message.size());
  for (size_t i = 0; i < written.size(); ++i) {
    ASSERT_EQ(written[i], message[i]) << "first difference at byte " << i;
  }
}

// The leftover bytes start with 0x47, which is no record type, so a reader that went on past
// MessageEnd would fail here.
TEST(SaveFixture, ReaderAcceptsTheHandWrittenStreamAndIgnoresTheBytesAfterMessageEnd) {
  const SaveDecodeResult result = DecodeTruckGameData(test::FixtureABytes());
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(result.data, test::FixtureARecord());
}

// Ids and array order differ from the first fixture, so this passes only if references are
// resolved by id and not by position.
TEST(SaveFixture, ReaderAcceptsAnotherWritersStream) {
  const SaveDecodeResult result = DecodeTruckGameData(test::FixtureBBytes());
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(result.data, test::FixtureBRecord());
}

// What test::StreamParts decodes to unchanged.
TruckGameData BaseRecord() {
  TruckGameData d;
  d.TotalCash = 100;
  d.IsProfileCreated = true;
  d.PlayerName = "Ann";
  d.PlayerGender = "Female";
  d.PlayerCompanyName = "Ann";
  d.GameLanguage = "English";
  d.PlayerCurrentImageNumber = 1;
  d.PlayerCompanyCurrentImageNumber = 2;
  d.PlayerCountryCurrentImageNumber = 3;
  d.texture = std::vector<uint8_t>{0x0A, 0x0B};
  d.IsTrucksDataPopulated = true;
  d.TotalTrucks = 2;
  d.CurrentTruck = 1;
  // CustomBillboardTexture is left at its default, matching the ObjectNull that ends the base
  // values.
  d.TruckUnlockedOrNot = std::vector<bool>{true, false};
  return d;
}

// The variants below all start from this stream; if this test fails, their failures say little.
TEST(SaveFixture, BaseStreamOfTheTestBuilderDecodes) {
  const SaveDecodeResult result = DecodeTruckGameData(test::StreamParts().Join());
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(result.data, BaseRecord());
}

// A legal variation of the base stream and how the record changes with it.
struct VariantCase {
  const char* name;
  std::function<void(test::StreamParts&)> change_stream;
  // Does nothing when the variant is only another spelling of the same record.
  std::function<void(TruckGameData&)> change_record;
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw bytes
// of the struct.
void PrintTo(const VariantCase& test_case, std::ostream* out) { *out << test_case.name; }

class SaveReaderVariant : public testing::TestWithParam<VariantCase> {};

// Stream and expected record are changed separately from the same base, then compared after
// decoding.
TEST_P(SaveReaderVariant, Decodes) {
  test::StreamParts parts;
  GetParam().change_stream(parts);
  TruckGameData expected = BaseRecord();
  GetParam().change_record(expected);
  const SaveDecodeResult result = DecodeTruckGameData(parts.Join());
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(result.data, expected);
}

const VariantCase kVariants[] = {
    {"NullTextsBecomeEmpty",
     [](auto& p) {
       // Indexes follow member order: 3 is PlayerGender, 4 is PlayerCompanyName. A null text is
       // read as an empty string, whereas a null array stays distinct from an empty one.
       p.values[3] = Null();
       p.values[4] = Null();
     },
     [](auto& d) {
       d.PlayerGender = "";
       d.PlayerCompanyName = "";
     }},
    {"ObjectNullMultiple256CoversTwoTexts",
     [](auto& p) {
       // One record with a one-byte count of 2 stands for values 4 and 5, so slot 5 must add no
       // bytes of its own.
       p.values[4] = {0x0D, 0x02};
       p.values[5] = {};
     },
     [](auto& d) {
       d.PlayerCompanyName = "";
       d.GameLanguage = "";
     }},
    {"ObjectNullMultipleCoversThreeTexts",
     [](auto& p) {
       // Same idea with the four-byte count: slots 3 to 5 are covered by one record.
       p.values[3] = Bytes{0x0E} + I32(3);
       p.values[4] = {};
       p.values[5] = {};
     },
     [](auto& d) {
       d.PlayerGender = "";
       d.PlayerCompanyName = "";
       d.GameLanguage = "";
     }},
    {"AllArraysNull",
     [](auto& p) {
       p.values[9] = Null();
       p.values[13] = Null();
       // Nothing refers to arrays 6 and 7 any more, so they are dropped too.
       p.after_values = {};
     },
     [](auto& d) {
       d.texture.reset();
       d.TruckUnlockedOrNot.reset();
     }},
    {"ArraysEmpty", [](auto& p) { p.after_values = test::PrimitiveArray(6, 2, {}) + test::PrimitiveArray(7, 1, {}); },
     [](auto& d) {
       // Length zero gives a present but empty vector, not a missing one.
       d.texture = std::vector<uint8_t>{};
       d.TruckUnlockedOrNot = std::vector<bool>{};
     }},
    {"ArrayWrittenInlineAsTheMemberValue",
     [](auto& p) {
       // The array record, with its own id 8, stands where a reference would normally be.
       p.values[14] = test::PrimitiveArray(8, 2, {0x01, 0x02, 0x03});
     },
     [](auto& d) {
       d.CustomBillboardTexture = std::vector<uint8_t>{0x01, 0x02, 0x03};
     }},
    {"ByteArrayAsSingleDimensionBinaryArray",
     [](auto& p) {
       // BinaryArray: id 6, Single (0), rank 1, length 3, item type Primitive (0) Byte (2).
       p.after_values = Bytes{0x07} + I32(6) + Bytes{0x00} + I32(1) + I32(3) + Bytes{0x00, 0x02, 0xC0, 0xFF, 0xEE} +
                        test::PrimitiveArray(7, 1, {0x01, 0x00});
     },
     [](auto& d) {
       d.texture = std::vector<uint8_t>{0xC0, 0xFF, 0xEE};
     }},
    {"BoolArrayAsSingleOffsetBinaryArrayWithLowerBoundZero",
     [](auto& p) {
       // Shape 3 adds a lower bound after the length: rank 1, length 2, bound 0, then Primitive
       // Boolean and the elements 0 and 1.
       p.after_values = test::PrimitiveArray(6, 2, {0x0A, 0x0B}) + Bytes{0x07} + I32(7) + Bytes{0x03} + I32(1) +
                        I32(2) + I32(0) + Bytes{0x00, 0x01, 0x00, 0x01};
     },
     [](auto& d) {
       d.TruckUnlockedOrNot = std::vector<bool>{false, true};
     }},
    {"LibraryDefinedAfterTheClassThatNamesIt",
     [](auto& p) {
       // The class names library 2 before it is defined, so that name can be checked only once
       // later records are read.
       p.after_values = p.after_values + p.library;
       p.library = {};
     },
     [](auto&) {}},
    {"ExtraLibraryBeforeAMemberValue", [](auto& p) { p.values[2] = test::Library(9, "Other") + p.values[2]; },
     [](auto&) {}},
    {"NegativeAndLargeStringIds",
     [](auto& p) {
       // The company name refers to this string, so its reference has to move to -5 as well.
       p.values[2] = StringRecord(-5, "Ann");
       p.values[4] = Ref(-5);
       p.values[3] = StringRecord(2000000000, "Female");
     },
     [](auto&) {}},
    {"NonMinimalLengthPrefix",
     [](auto& p) {
       // 0x83 carries the value 3 with the continuation bit set; the two following bytes add only
       // zero bits, so the length is still 3.
       p.values[2] = Bytes{0x06} + I32(3) + Bytes{0x83, 0x80, 0x00} + test::Ascii("Ann");
     },
     [](auto&) {}},
    {"RootGivenThroughClassWithIdAfterAnEarlierObject",
     [](auto& p) {
       // An earlier TruckGameData object (id 40, all values null or zero)
       // defines the metadata; the root (id 50) reuses it via ClassWithId.
       Bytes first = test::ClassRecord(40, "TruckGameData", test::TruckMembers(), 2);
       // Fills all 15 members: cash, flag, four null texts, three picture numbers, null texture,
       // flag, two truck numbers and a run of two nulls for the last arrays.
       first = first + I32(0) + Bytes{0x00} + Bytes{0x0D, 0x04} + I32(0) + I32(0) + I32(0) + Null() + Bytes{0x00} +
               I32(0) + I32(0) + Bytes{0x0D, 0x02};
       p.header = test::Header(50);
       // Record type 1 holds the new object id 50 and the id 40 whose class it reuses. The
       // unchanged base values follow directly and become the members of object 50.
       p.class_record = first + Bytes{0x01} + I32(50) + I32(40);
     },
     [](auto&) {}},
};

// The row names become test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(OtherWriters, SaveReaderVariant, testing::ValuesIn(kVariants),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

}  // namespace
}  // namespace dm::game
