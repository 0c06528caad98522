// Malformed streams: each must be rejected with an error that says what is
// wrong and where, without crashing, reading past the data or allocating
// what the data cannot back.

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
using test::StreamParts;
using test::StringRecord;

struct MalformedCase {
  const char* name;
  // A function, so that the bytes are built when the test runs and not while the table is
  // initialized.
  std::function<Bytes()> stream;
  // Looked for anywhere in the error, so a row can leave out the offset or give it exactly, as in
  // "byte 0: ...".
  const char* error_part;
};

// Applies the change to a fresh base stream, so cases cannot affect one another. Changes that
// break more than one rule risk getting a different error than the one expected; that is why many
// rows repair the rest of the stream.
Bytes Parts(const std::function<void(StreamParts&)>& change) {
  StreamParts parts;
  change(parts);
  return parts.Join();
}

// Base stream with the PlayerName value replaced.
Bytes WithPlayerName(const Bytes& value) {
  return Parts([&](StreamParts& p) { p.values[2] = value; });
}

// Replaces only the declaration; the value bytes stay as they were. The index must be below 15, as
// it is not checked.
std::vector<test::MemberDecl> MembersWith(size_t index, test::MemberDecl member) {
  auto members = test::TruckMembers();
  members[index] = std::move(member);
  return members;
}

// Class "Node" whose one Object member holds the next Node inline, `depth`
// levels deep.
Bytes NestingBomb(int depth) {
  Bytes out = test::Header(1) + test::Library(2, "L");
  for (int i = 0; i < depth; ++i) {
    // Each class record ends right where its single member value begins, so the next record
    // becomes that value. Ids run from 1, which makes the outermost Node the root.
    out = out + test::ClassRecord(i + 1, "Node", {{"next", 2, {}}}, 2);
  }
  // Closes the innermost Node; all the outer ones are then complete too.
  out = out + Null();
  return out + test::End();
}

// One class of 60 Object members, then many ClassWithId objects each
// filling all 60 with a five-byte null run: far more members than bytes.
Bytes NullRunBomb() {
  std::vector<test::MemberDecl> wide;
  for (int i = 0; i < 60; ++i) wide.push_back({"m" + std::to_string(i), 2, {}});
  // Object 1 defines the class and is itself filled by a run of 60 nulls.
  Bytes out = test::Header(1) + test::Library(2, "L") + test::ClassRecord(1, "Wide", wide, 2) + Bytes{0x0E} + I32(60);
  // Each round adds 14 bytes, nine for ClassWithId and five for the run, yet describes 60 members:
  // 200 rounds make 12000 values out of 2800 bytes.
  for (int i = 0; i < 200; ++i) out = out + Bytes{0x01} + I32(i + 2) + I32(1) + Bytes{0x0E} + I32(60);
  return out + test::End();
}

const MalformedCase kCases[] = {
    // Framing.
    {"Empty", [] { return Bytes{}; }, "byte 0: the data is empty"},
    {"NoHeader",
     [] {
       // A stream has to open with record type 0, the header; 0x0C is a library record.
       return Bytes{0x0C, 0x00};
     },
     "byte 0: not an NRBF stream"},
    {"WrongVersion", [] { return Parts([](auto& p) { p.header = Bytes{0x00} + I32(1) + I32(-1) + I32(2) + I32(0); }); },
     "byte 9: unsupported format version 2.0"},
    {"SecondHeader", [] { return Parts([](auto& p) { p.after_values = p.after_values + test::Header(1); }); },
     "a second SerializationHeaderRecord"},
    {"MissingMessageEnd", [] { return Parts([](auto& p) { p.end = {}; }); }, "stream ends without a MessageEnd record"},
    {"UnknownRecordTypeAtTopLevel", [] { return Parts([](auto& p) { p.after_values = Bytes{0x30}; }); },
     "unknown record type 48"},
    {"UnknownRecordTypeAsValue", [] { return WithPlayerName({0x63}); },
     "member 'PlayerName' of class 'TruckGameData': expected a value record, found unknown record type 99"},
    {"MessageEndAsValue", [] { return WithPlayerName({0x0B}); }, "expected a value record, found MessageEnd"},
    {"MethodCallRecord", [] { return Parts([](auto& p) { p.after_values = Bytes{0x15}; }); }, "remote-call record"},
    {"NullOutsideAnyObject", [] { return Parts([](auto& p) { p.after_values = Null(); }); },
     "ObjectNull (code 10) outside any object"},
    {"TruncatedInsideClassName",
     [] {
       // Ends by hand after two letters of a name announced as 13 bytes; Join would append further
       // parts.
       return test::Header(1) + test::Library(2, "L") + Bytes{0x05} + I32(1) + Bytes{0x0D, 'T', 'r'};
     },
     "class name of 13 bytes runs past the end of the data (2 bytes left)"},
    // Length prefixes.
    {"LengthPrefixLongerThanFiveBytes",
     [] {
       // Each byte gives seven bits and its top bit says that another follows. The fifth byte,
       // 0x81, still has that bit set, so a sixth would be needed.
       return WithPlayerName(Bytes{0x06} + I32(3) + Bytes{0x80, 0x80, 0x80, 0x80, 0x81, 0x00});
     },
     "BinaryObjectString value length prefix is longer than 5 bytes"},
    {"LengthPrefixNegative",
     [] {
       // Four times seven set bits plus 0x0F shifted by 28 sets all 32 bits, which is -1 as a
       // signed length.
       return WithPlayerName(Bytes{0x06} + I32(3) + Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0x0F});
     },
     "BinaryObjectString value length prefix encodes a negative length"},
    {"LengthPrefixPastTheEnd",
     [] {
       // With 0x07 as the last byte the sign bit stays clear, giving 2147483647, the largest valid
       // length. It must fail on the data left, not on its sign.
       return WithPlayerName(Bytes{0x06} + I32(3) + Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0x07});
     },
     "BinaryObjectString value of 2147483647 bytes runs past the end of the data"},
    {"LengthPrefixCutShort",
     [] {
       // Both prefix bytes ask for a following one, and the data stops there. Built without Parts,
       // whose later records would supply more bytes.
       return test::Header(1) + Bytes{0x0C} + I32(2) + Bytes{0x80, 0x80};
     },
     "data ends inside BinaryLibrary name length prefix"},
    {"TextNotUtf8",
     [] {
       // 0xC3 opens a two-byte sequence, but 0x28 is not a continuation byte.
       return WithPlayerName(Bytes{0x06} + I32(3) + Bytes{0x02, 0xC3, 0x28});
     },
     "BinaryObjectString value is not valid UTF-8"},
    {"TextWithUtf16Surrogate",
     [] {
       // These three bytes would encode U+D800, a surrogate, which UTF-8 does not allow although
       // the bit pattern looks regular.
       return WithPlayerName(Bytes{0x06} + I32(3) + Bytes{0x03, 0xED, 0xA0, 0x80});
     },
     "is not valid UTF-8"},
    // Arrays.
    {"ArrayLongerThanTheFile",
     [] { return Parts([](auto& p) {
            // The three bytes left after the length are the element type, one element and
            // MessageEnd.
            p.after_values = Bytes{0x0F} + I32(6) + I32(0x7FFFFFFF) + Bytes{0x02, 0x00};
          }); },
     "ArraySinglePrimitive length 2147483647 is more than the 3 bytes left can hold"},
    {"Int32ArrayLongerThanTheFile",
     [] {
       // The length 3 is below the bytes left, so only the element size exposes it: 3 times 4 is
       // 12, while one integer, the extra 0x0B and MessageEnd make 6.
       return Parts(
           [](auto& p) { p.after_values = Bytes{0x0F} + I32(6) + I32(3) + Bytes{0x08} + I32(1) + Bytes{0x0B}; });
     },
     "array of 3 Int32 elements needs 12 bytes, only 6 left"},
    {"ArrayLengthNegative",
     [] { return Parts([](auto& p) { p.after_values = Bytes{0x0F} + I32(6) + I32(-1) + Bytes{0x02}; }); },
     "ArraySinglePrimitive length -1 is negative"},
    {"ArrayIdNotPositive",
     [] {
       // The reference is changed along with the array, so the id is the only thing wrong. Strings
       // may have negative ids, as the reader variants show; arrays may not.
       return Parts([](auto& p) {
         p.values[9] = Ref(-6);
         p.after_values = test::PrimitiveArray(-6, 2, {1}) + test::PrimitiveArray(7, 1, {});
       });
     },
     "object id -6 is not allowed (array ids must be positive)"},
    {"ArrayOfStringPrimitives",
     [] { return Parts([](auto& p) { p.after_values = test::PrimitiveArray(6, 18, {1}); }); },
     "primitive type String cannot hold a value here"},
    {"BooleanArrayElementNotZeroOrOne",
     [] {
       // Elements are counted from 0 in the error, so the second one, 0x02, is element 1.
       return Parts([](auto& p) {
         p.after_values = test::PrimitiveArray(6, 2, {}) + test::PrimitiveArray(7, 1, {0x01, 0x02});
       });
     },
     "Boolean array element 1 is 2, neither 0 nor 1"},
    {"BinaryArrayRankZero",
     [] {
       // Shape 0 is a single dimension and needs rank 1; with rank 0 no length follows.
       return Parts([](auto& p) { p.after_values = Bytes{0x07} + I32(6) + Bytes{0x00} + I32(0) + Bytes{0x00, 0x02}; });
     },
     "BinaryArray rank 0 does not fit its shape"},
    {"BinaryArrayTooManyElements",
     [] {
       // A rectangular array of 65536 by 65536 has 2^32 elements, a product that would wrap to 0
       // in 32 bits.
       return Parts(
           [](auto& p) { p.after_values = Bytes{0x07} + I32(6) + Bytes{0x02} + I32(2) + I32(0x10000) + I32(0x10000); });
     },
     "BinaryArray has more than 2^31-1 elements"},
    {"NullRunLongerThanItsArray",
     [] {
       // Object array 9 has three items but the run claims four. Arrays 6 and 7 still follow so
       // that the texture and roster references stay valid.
       return Parts([](auto& p) {
         p.after_values = Bytes{0x10} + I32(9) + I32(3) + Bytes{0x0E} + I32(4) + test::PrimitiveArray(6, 2, {}) +
                          test::PrimitiveArray(7, 1, {});
       });
     },
     "a run of 4 nulls covers more than the 3 items left"},
    {"ObjectArrayWithHugeLengthAndNoItems",
     [] { return Parts([](auto& p) { p.after_values = Bytes{0x11} + I32(9) + I32(0x7FFFFFFF); }); },
     "item of array 9: expected a value record, found MessageEnd"},
    // Ids and references.
    {"DuplicateObjectId", [] { return Parts([](auto& p) { p.values[3] = StringRecord(3, "Female"); }); },
     "object id 3 is defined twice (first at byte"},
    {"DuplicateLibraryId",
     [] { return Parts([](auto& p) { p.after_values = p.after_values + test::Library(2, "Again"); }); },
     "library id 2 is defined twice"},
    {"ObjectIdZero", [] { return WithPlayerName(StringRecord(0, "Ann")); }, "object id 0 is not allowed"},
    {"ReferenceToMissingObject", [] { return WithPlayerName(Ref(99)); },
     "MemberReference to object 99, which the stream does not define"},
    {"TextReferringToAnArray",
     [] {
       // PlayerName no longer defines string 3, so the company name, which referred to it, defines
       // it now. Otherwise the missing string could be reported instead of the wrong kind.
       return Parts([](auto& p) {
         p.values[2] = Ref(6);
         p.values[4] = StringRecord(3, "Co");
       });
     },
     "member 'PlayerName' refers to object 6, which is a Byte array, not a string"},
    {"ByteArrayReferringToAString",
     [] {
       // Array 6 is left out because nothing refers to it now; the roster still needs array 7.
       return Parts([](auto& p) {
         p.values[9] = Ref(4);
         p.after_values = test::PrimitiveArray(7, 1, {});
       });
     },
     "member 'texture' refers to object 4, which is a string, not a Byte array"},
    {"ByteArrayReferringToABooleanArray",
     [] {
       // Texture and roster now share array 7, which is right for the roster and of the wrong
       // element type for the texture.
       return Parts([](auto& p) {
         p.values[9] = Ref(7);
         p.after_values = test::PrimitiveArray(7, 1, {});
       });
     },
     "member 'texture' refers to object 7, which is a Boolean array, not a Byte array"},
    {"BoolArrayReferringToRectangularArray",
     [] {
       // A valid 1 by 1 rectangular Boolean array. Its single element would fit, so the shape
       // alone must cause the rejection.
       return Parts([](auto& p) {
         p.after_values = test::PrimitiveArray(6, 2, {}) + Bytes{0x07} + I32(7) + Bytes{0x02} + I32(2) + I32(1) +
                          I32(1) + Bytes{0x00, 0x01, 0x01};
       });
     },
     "refers to object 7, which is a multi-dimensional or offset Boolean array, not a Boolean array"},
    {"ClassWithIdWithoutEarlierMetadata",
     [] { return Parts([](auto& p) { p.class_record = Bytes{0x01} + I32(1) + I32(77); }); },
     "ClassWithId refers to the class of object 77, which no earlier class record defines"},
    {"ClassNamesMissingLibrary",
     [] {
       // The stream defines library 2 only.
       return Parts([](auto& p) { p.class_record = test::ClassRecord(1, "TruckGameData", test::TruckMembers(), 9); });
     },
     "class 'TruckGameData' names library 9, which the stream does not define"},
    // Root object checks.
    {"RootNotInStream", [] { return Parts([](auto& p) { p.header = test::Header(12); }); },
     "the header names root object 12, which the stream does not define"},
    {"RootIsAString", [] { return Parts([](auto& p) { p.header = test::Header(4); }); },
     "root object 4 is a string, expected an object of class 'TruckGameData'"},
    {"RootOfAnotherClass",
     [] {
       return Parts([](auto& p) { p.class_record = test::ClassRecord(1, "TruckGameDatum", test::TruckMembers(), 2); });
     },
     "root object is of class 'TruckGameDatum', expected 'TruckGameData'"},
    {"ClassNameWithControlCharacterIsEscaped",
     [] {
       // The tab appears in the error as the four characters \x09, so text from a file cannot put
       // raw control characters into the message.
       return Parts([](auto& p) { p.class_record = test::ClassRecord(1, "Truck\tGame", test::TruckMembers(), 2); });
     },
     "root object is of class 'Truck\\x09Game', expected 'TruckGameData'"},
    {"LongClassNameIsCut",
     [] {
       // The name of 100 letters is within the limit of Str, and the error quotes only its start
       // followed by three dots.
       return Parts(
           [](auto& p) { p.class_record = test::ClassRecord(1, std::string(100, 'Q'), test::TruckMembers(), 2); });
     },
     "root object is of class 'QQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQ...', expected"},
    {"MemberRenamed",
     [] {
       // The wrong name has the same length and type as the right one. Members are counted from 1
       // in errors, so index 2 is reported as member 3.
       return Parts([](auto& p) {
         p.class_record = test::ClassRecord(1, "TruckGameData", MembersWith(2, {"PlayerNamf", 1, {}}), 2);
       });
     },
     "member 3 of class 'TruckGameData' is named 'PlayerNamf', expected 'PlayerName'"},
    {"MembersSwapped",
     [] {
       // Both members are Int32, so their values would decode without complaint but end up
       // exchanged; only the check of names in order notices.
       auto members = test::TruckMembers();
       std::swap(members[11], members[12]);
       return Parts([&](auto& p) { p.class_record = test::ClassRecord(1, "TruckGameData", members, 2); });
     },
     "member 12 of class 'TruckGameData' is named 'CurrentTruck', expected 'TotalTrucks'"},
    {"MemberOfWrongPrimitiveType",
     [] {
       // Type 9 is Int64, and the value grows to eight bytes to match. The stream stays well
       // formed and the declaration is the only mismatch.
       return Parts([](auto& p) {
         p.class_record = test::ClassRecord(1, "TruckGameData", MembersWith(0, {"TotalCash", 0, {9}}), 2);
         p.values[0] = I32(100) + I32(0);
       });
     },
     "member 'TotalCash' is declared as Primitive Int64, expected Primitive Int32"},
    {"TextMemberDeclaredAsObject",
     [] {
       // A string record is a legal value for an Object member, so the declared type alone is
       // wrong.
       return Parts([](auto& p) {
         p.class_record = test::ClassRecord(1, "TruckGameData", MembersWith(5, {"GameLanguage", 2, {}}), 2);
       });
     },
     "member 'GameLanguage' is declared as Object, expected String"},
    {"ArrayMemberOfWrongElementType",
     [] {
       // Array 7 is still Boolean; the declaration disagrees with what the member must be, before
       // its value matters.
       return Parts([](auto& p) {
         p.class_record = test::ClassRecord(1, "TruckGameData", MembersWith(13, {"TruckUnlockedOrNot", 7, {2}}), 2);
       });
     },
     "member 'TruckUnlockedOrNot' is declared as PrimitiveArray of Byte, expected PrimitiveArray of Boolean"},
    {"ExtraMember",
     [] {
       // The extra member gets a matching value, so the records after it are still read from the
       // right place.
       auto members = test::TruckMembers();
       members.push_back({"Extra", 0, {8}});
       return Parts([&](auto& p) {
         p.class_record = test::ClassRecord(1, "TruckGameData", members, 2);
         p.values.push_back(I32(5));
       });
     },
     "class 'TruckGameData' has 16 members, expected 15"},
    {"RootAsSystemClass",
     [] {
       // Type 4 is the system form of the class record, with the same layout except for the
       // library id at its end.
       Bytes record = test::ClassRecord(1, "TruckGameData", test::TruckMembers(), 2);
       record[0] = 0x04;
       record.resize(record.size() - 4);  // a system class has no library id
       return Parts([&](auto& p) { p.class_record = record; });
     },
     "class 'TruckGameData' is written as a system class"},
    {"RootWithoutMemberTypes",
     [] {
       // Type 3 lists the names but no types, so every member value must be a record of its own;
       // fifteen ObjectNull records serve as values.
       auto members = test::TruckMembers();
       Bytes record = Bytes{0x03} + I32(1) + test::Str("TruckGameData") + I32(15);
       for (const auto& m : members) record = record + test::Str(m.name);
       record = record + I32(2);
       Bytes values;
       for (int i = 0; i < 15; ++i) values = values + Null();
       return test::Header(1) + test::Library(2, "L") + record + values + test::End();
     },
     "class 'TruckGameData' is written without member types"},
    {"MemberCountLargerThanTheData",
     [] {
       // One million members are announced and then the data ends, so the count must be refused
       // before space is set aside for it.
       return test::Header(1) + test::Library(2, "L") + Bytes{0x05} + I32(1) + test::Str("TruckGameData") +
              I32(1000000);
     },
     "member count of class 'TruckGameData' 1000000 is more than the"},
    {"BooleanMemberNotZeroOrOne", [] { return Parts([](auto& p) { p.values[1] = {0x02}; }); },
     "value of member 'IsProfileCreated' of class 'TruckGameData': Boolean 2 is neither 0 nor 1"},
    {"UnknownBinaryType",
     [] {
       // Binary types run from 0 to 7, so 9 has no meaning.
       return Parts([](auto& p) {
         p.class_record = test::ClassRecord(1, "TruckGameData", MembersWith(2, {"PlayerName", 9, {}}), 2);
       });
     },
     "type of member 'PlayerName': unknown binary type 9"},
    // Null runs.
    {"NullRunOverAPrimitiveMember", [] { return Parts([](auto& p) {
                                           // The run starts at GameLanguage, which may be null,
                                           // and its second null falls on
                                           // PlayerCurrentImageNumber, an Int32 that cannot be.
                                           p.values[5] = {0x0D, 0x02};
                                         }); },
     "a run of nulls covers primitive member 'PlayerCurrentImageNumber' of class 'TruckGameData'"},
    {"NullRunPastTheLastMember", [] { return Parts([](auto& p) {
                                        // Starts at the last of the 15 members, where one null is
                                        // the most that fits.
                                        p.values[14] = {0x0D, 0x05};
                                      }); },
     "a run of 5 nulls at member 'CustomBillboardTexture' of class 'TruckGameData' covers more than the 1 members "
     "left"},
    {"NullRunOfZero",
     [] {
       // A run of zero would fill no member, so it is refused rather than skipped.
       return WithPlayerName({0x0D, 0x00});
     },
     "ObjectNullMultiple256 with a count of 0"},
    {"NullRunNegative", [] { return WithPlayerName(Bytes{0x0E} + I32(-3)); },
     "ObjectNullMultiple count -3 is not positive"},
    // Bombs.
    {"NestingBomb", [] { return NestingBomb(200); }, "objects nested more than 32 levels deep"},
    {"NullRunBomb", [] { return NullRunBomb(); }, "the stream describes more values than"},
};

void PrintTo(const MalformedCase& test_case, std::ostream* out) { *out << test_case.name; }

class SaveReaderRejects : public testing::TestWithParam<MalformedCase> {};

TEST_P(SaveReaderRejects, WithAnErrorSayingWhatAndWhere) {
  const Bytes bytes = GetParam().stream();
  const SaveDecodeResult result = DecodeTruckGameData(bytes);
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.error.find(GetParam().error_part), std::string::npos)
      << "error: " << result.error << "\nexpected to contain: " << GetParam().error_part;
  // Searching backwards from position 0 can match only at the start, so this requires every error
  // to begin with its byte offset.
  EXPECT_EQ(result.error.rfind("byte ", 0), 0u) << result.error;
}

INSTANTIATE_TEST_SUITE_P(Streams, SaveReaderRejects, testing::ValuesIn(kCases),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

TEST(SaveReaderRejects, EveryTruncationOfTheHandWrittenStream) {
  const Bytes& fixture = test::FixtureABytes();
  // Without the leftover bytes this is the size of the complete message, which is valid and
  // therefore excluded by the loop below.
  const size_t message_size = fixture.size() - test::kFixtureATrailingBytes;
  // Every shorter length, from 0 up, lacks at least the MessageEnd byte, so none may be accepted
  // wherever the cut falls.
  for (size_t size = 0; size < message_size; ++size) {
    const SaveDecodeResult result = DecodeTruckGameData({fixture.data(), size});
    ASSERT_FALSE(result.ok) << "accepted the first " << size << " bytes";
    // Only some text is required here, since the wording depends on the record that was cut.
    ASSERT_FALSE(result.error.empty()) << size;
  }
}

TEST(SaveReaderRejects, NestingJustWithinTheLimitIsRead) {
  // 33 nested Node objects (depth 0..32) are allowed; the error then is
  // about the root not being a TruckGameData, not about nesting.
  const SaveDecodeResult result = DecodeTruckGameData(NestingBomb(33));
  // Still rejected, so the text of the error has to show which check was reached.
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.error.find("root object is of class 'Node'"), std::string::npos) << result.error;
}

}  // namespace
}  // namespace dm::game
