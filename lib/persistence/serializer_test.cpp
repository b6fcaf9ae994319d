// Saved values as text: the binary object record, its Base64 form, and the
// deserialiser's refusals.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/log/log.h"
#include "lib/persistence/binary_object_record.h"
#include "lib/persistence/serializable_vector3.h"
#include "lib/util/util.h"

namespace Orvo {
namespace {

using Util::Util;

// Lets the tests compare bit patterns, because == takes 0.0f and -0.0f as equal and would miss a
// lost sign.
uint32_t Bits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

TEST(SerializerTest, Vector3RoundTripsBitExactly) {
  const SerializableVector3 v(1.5f, -2.0f, 0.0f);
  const std::string text = Util::SerializeObjToString(v);
  // The writer's first 18 bytes, the header and the tag of the library record, do not depend on
  // the value. As 18 is a multiple of three, they encode to the same 24 characters each time.
  EXPECT_EQ(text.rfind("AAEAAAD/////AQAAAAAAAAAM", 0), 0u) << text;
  const auto back = Util::DeserializeStringSerializedToObj<SerializableVector3>(text);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(Bits(back->x), Bits(1.5f));
  EXPECT_EQ(Bits(back->y), Bits(-2.0f));
  EXPECT_EQ(Bits(back->z), Bits(0.0f));
  // Awkward values too: negative zero, a subnormal, the largest float.
  const SerializableVector3 odd(-0.0f, 1e-40f, 3.4028235e38f);
  const auto oddBack = Util::DeserializeStringSerializedToObj<SerializableVector3>(Util::SerializeObjToString(odd));
  ASSERT_TRUE(oddBack.has_value());
  EXPECT_EQ(Bits(oddBack->x), Bits(-0.0f));
  EXPECT_EQ(Bits(oddBack->y), Bits(1e-40f));
  EXPECT_EQ(Bits(oddBack->z), Bits(3.4028235e38f));
}

TEST(SerializerTest, TheRecordLayout) {
  const std::vector<uint8_t> bytes =
      Persistence::WriteObjectRecord(Persistence::ObjectRecordTraits<SerializableVector3>::ToRecord({1, 2, 3}));
  // Header, then the library record.
  const uint8_t header[] = {0x00, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0, 0x0C, 2, 0, 0, 0};
  // An assertion, because the comparison below reads 22 bytes and must not run on a shorter
  // record.
  ASSERT_GT(bytes.size(), sizeof header);
  EXPECT_EQ(std::memcmp(bytes.data(), header, sizeof header), 0);
  EXPECT_EQ(bytes.back(), 0x0B) << "message end";
  // The three values are the last 12 bytes before the end.
  float z;
  // The last value starts five bytes from the end: four for the float and one for the message end.
  // Copying it straight into a float expects a little-endian machine, as that is the record's byte
  // order.
  std::memcpy(&z, bytes.data() + bytes.size() - 5, 4);
  EXPECT_EQ(z, 3.0f);
}

// Empty text counts as no saved value, not as a damaged one, so it gives a default vector where
// the texts of the next test give nullopt.
TEST(SerializerTest, EmptyTextIsTheDefault) {
  const auto v = Util::DeserializeStringSerializedToObj<SerializableVector3>("");
  ASSERT_TRUE(v.has_value());
  EXPECT_EQ(*v, SerializableVector3(0, 0, 0));
}

TEST(SerializerTest, MalformedTextsFailCleanlyWithALogLine) {
  const std::string good = Util::SerializeObjToString(SerializableVector3(1.5f, -2, 0));
  // This record and the next two are well formed and pass the record reader. FromRecord has to
  // refuse them, for the class name, the member count and a member name in turn.
  Persistence::ObjectRecord other{
      "OtherRecord", std::string(Persistence::kLibraryName), {{"x", 1}, {"y", 2}, {"z", 3}}};
  Persistence::ObjectRecord fourMembers{
      "SerializableVector3", std::string(Persistence::kLibraryName), {{"x", 1}, {"y", 2}, {"z", 3}, {"w", 4}}};
  Persistence::ObjectRecord wrongNames{
      "SerializableVector3", std::string(Persistence::kLibraryName), {{"x", 1}, {"y", 2}, {"q", 3}}};
  std::vector<uint8_t> trailing =
      Persistence::WriteObjectRecord(Persistence::ObjectRecordTraits<SerializableVector3>::ToRecord({1, 2, 3}));
  // The extra byte is added before encoding, so the text is valid Base64 and only the check after
  // the message end can catch it.
  trailing.push_back(0);
  const std::vector<std::string> texts = {
      good.substr(0, good.size() - 4),               // truncated, still Base64
      good.substr(0, 24),                            // the header only
      good.substr(0, good.size() - 1),               // not a multiple of four
      "not base64!",                                 // foreign text
      "AAAA",                                        // Base64 of zeros
      " " + good,                                    // whitespace
      Persistence::ObjectRecordToText(other),        // another type
      Persistence::ObjectRecordToText(fourMembers),  // extra member
      Persistence::ObjectRecordToText(wrongNames),   // wrong member
      Persistence::EncodeBase64(trailing),           // bytes after the end
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    // Cleared for each text, so that the line found below cannot come from an earlier one.
    engine::Log::ClearLines();
    const auto v = Util::DeserializeStringSerializedToObj<SerializableVector3>(text);
    EXPECT_FALSE(v.has_value());
    EXPECT_TRUE(engine::Log::Contains("[ ORVO E ][ Serializer ] : cannot read a SerializableVector3"));
  }
}

TEST(SerializerTest, EveryTruncationOfTheRecordIsRefused) {
  const std::vector<uint8_t> bytes =
      Persistence::WriteObjectRecord(Persistence::ObjectRecordTraits<SerializableVector3>::ToRecord({1, 2, 3}));
  // The message end is the last byte, so each shorter length lacks at least that. `error` is new
  // in each round, which means a reason must be given every time.
  for (size_t n = 0; n < bytes.size(); ++n) {
    Persistence::ObjectRecord out;
    std::string error;
    EXPECT_FALSE(Persistence::ReadObjectRecord(std::span<const uint8_t>(bytes.data(), n), out, error)) << n;
    EXPECT_FALSE(error.empty());
  }
}

TEST(SerializerTest, HugeLengthsAndCountsAreRefusedWithoutAllocating) {
  std::vector<uint8_t> bytes =
      Persistence::WriteObjectRecord(Persistence::ObjectRecordTraits<SerializableVector3>::ToRecord({1, 2, 3}));
  // The member count follows the class name; make it 0x7FFFFFFF.
  const size_t nameAt = 22 + 1 + Persistence::kLibraryName.size() + 1 + 4;
  // Confirms the offset: 22 bytes up to the library id, one length byte, the library name, the
  // class tag and four bytes of object id. If the layout moves, the test stops here instead of
  // altering the wrong bytes. The single length byte holds while the library name is shorter than
  // 128 bytes.
  ASSERT_EQ(bytes[nameAt], 19) << "length of \"SerializableVector3\"";
  std::vector<uint8_t> hugeCount = bytes;
  const size_t countAt = nameAt + 1 + 19;
  // Low byte first, so 7F goes last. The count stays positive and passes the sign check; the limit
  // drawn from the remaining bytes has to refuse it.
  hugeCount[countAt] = 0xFF;
  hugeCount[countAt + 1] = 0xFF;
  hugeCount[countAt + 2] = 0xFF;
  hugeCount[countAt + 3] = 0x7F;
  std::vector<uint8_t> hugeName = bytes;
  // The high bit joins the next byte, the 'S' of the name (0x53), to the length: 127 + 83 * 128 =
  // 10751, far more than the record holds.
  hugeName[nameAt] = 0xFF;  // a length prefix of several groups
  Persistence::ObjectRecord out;
  std::string error;
  EXPECT_FALSE(Persistence::ReadObjectRecord(hugeCount, out, error));
  EXPECT_FALSE(Persistence::ReadObjectRecord(hugeName, out, error));
}

TEST(SerializerTest, Base64IsCanonicalAndPadded) {
  struct Case {
    std::vector<uint8_t> bytes;
    const char* text;
  };
  // Covers each possible remainder, from no bytes to a full group, and the two symbols that are
  // neither letters nor digits.
  const Case cases[] = {
      {{}, ""}, {{'f'}, "Zg=="}, {{'f', 'o'}, "Zm8="}, {{'f', 'o', 'o'}, "Zm9v"}, {{0xFB, 0xFF}, "+/8="}};
  for (const Case& c : cases) {
    EXPECT_EQ(Persistence::EncodeBase64(c.bytes), c.text);
    std::vector<uint8_t> back;
    ASSERT_TRUE(Persistence::DecodeBase64(c.text, back));
    EXPECT_EQ(back, c.bytes);
  }
  std::vector<uint8_t> out;
  // The first and last have a length that is not a multiple of four. "Zh==" sets bits that padding
  // drops, "Z===" and "=Zg=" have padding in the first two places, and "Zg=a" has data after
  // padding.
  for (const char* bad : {"Zg", "Zh==", "Z===", "=Zg=", "Zg=a", "Zm9v\n"})
    EXPECT_FALSE(Persistence::DecodeBase64(bad, out)) << bad;
}

}  // namespace
}  // namespace Orvo
