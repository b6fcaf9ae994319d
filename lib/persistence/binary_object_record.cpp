/*
 * Converts an ObjectRecord to bytes and to Base64 text, and back. Writer and Reader hold the basic
 * encodings, and WriteObjectRecord and ReadObjectRecord put them in record order. The Base64 pair
 * works on plain bytes and knows nothing of records; the two text functions chain both layers.
 * Reader only moves forward and returns false when the input is too short, and ReadObjectRecord
 * turns each refusal into a reason through Fail. It accepts a little more than the writer
 * produces, such as other positive ids or several libraries.
 */
#include "lib/persistence/binary_object_record.h"

#include <cstring>
#include <limits>
#include <set>

namespace Orvo::Persistence {

namespace {

// The byte that opens each record and decides which fields the reader expects next.
enum RecordType : uint8_t {
  kSerializedStreamHeader = 0x00,
  kClassWithMembersAndTypes = 0x05,
  kMessageEnd = 0x0B,
  kBinaryLibrary = 0x0C,
};
constexpr uint8_t kBinaryTypePrimitive = 0;
constexpr uint8_t kPrimitiveSingle = 11;
// The ids the writer uses. The class record repeats the root id of the header and names its
// library by id; the reader accepts other positive values as long as they agree in the same way.
constexpr int32_t kRootId = 1;
constexpr int32_t kLibraryId = 2;

class Writer {
 public:
  void Byte(uint8_t b) { out.push_back(b); }
  // Shifts an unsigned copy, low byte first, so the result does not depend on the machine's byte
  // order: 1 gives 01 00 00 00 and -1 gives FF FF FF FF.
  void Int32(int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(u >> (8 * i)));
  }
  // Copies the bit pattern instead of converting the value, so negative zero and NaN keep their
  // bits. 1.5f is 0x3FC00000 and is written as 00 00 C0 3F.
  void Single(float f) {
    uint32_t u = 0;
    std::memcpy(&u, &f, sizeof u);
    Int32(static_cast<int32_t>(u));
  }
  // Each length byte carries seven bits, and its high bit says that another follows: 300 is
  // written as AC 02. The loop tests at its end so that an empty string still writes its one zero
  // byte.
  void String(std::string_view s) {
    auto n = static_cast<uint32_t>(s.size());
    do {
      uint8_t b = n & 0x7F;
      n >>= 7;
      if (n != 0) b |= 0x80;
      out.push_back(b);
    } while (n != 0);
    out.insert(out.end(), s.begin(), s.end());
  }
  std::vector<uint8_t> out;
};

// Every read checks the remaining length first.
class Reader {
 public:
  explicit Reader(std::span<const uint8_t> b) : bytes_(b) {}
  // Cannot wrap below zero, because each read compares with this before it advances pos_.
  size_t remaining() const { return bytes_.size() - pos_; }
  size_t position() const { return pos_; }

  bool Byte(uint8_t& v) {
    if (remaining() < 1) return false;
    v = bytes_[pos_++];
    return true;
  }
  bool Int32(int32_t& v) {
    if (remaining() < 4) return false;
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(bytes_[pos_ + static_cast<size_t>(i)]) << (8 * i);
    pos_ += 4;
    v = static_cast<int32_t>(u);
    return true;
  }
  bool Single(float& f) {
    int32_t v = 0;
    if (!Int32(v)) return false;
    const auto u = static_cast<uint32_t>(v);
    std::memcpy(&f, &u, sizeof f);
    return true;
  }
  // False for a length prefix longer than 5 bytes, above INT32_MAX, or past
  // the end of the input.
  bool String(std::string& s) {
    uint32_t length = 0;
    for (int i = 0;; ++i) {
      uint8_t b = 0;
      if (i == 5 || !Byte(b)) return false;
      // Four groups give 28 bits, so the fifth may add only three more and may not announce a
      // sixth. FF FF FF FF 07 is the largest length, 0x7FFFFFFF; with 08 as the last byte it is
      // refused.
      if (i == 4 && (b & 0xF8) != 0) return false;  // more than 31 bits
      length |= static_cast<uint32_t>(b & 0x7F) << (7 * i);
      if ((b & 0x80) == 0) break;
    }
    // Checked before the assign, so a false length cannot cause an allocation larger than the
    // input.
    if (length > static_cast<uint32_t>(std::numeric_limits<int32_t>::max()) || length > remaining()) return false;
    s.assign(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
    pos_ += length;
    return true;
  }

 private:
  std::span<const uint8_t> bytes_;
  size_t pos_ = 0;
};

bool Fail(std::string& error, std::string message) {
  error = std::move(message);
  return false;
}

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The inverse of kAlphabet, where 'a' is 26 and '0' is 52. The padding sign gives -1 as well, so
// DecodeBase64 has to handle permitted padding before it calls this.
int Sextet(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

std::vector<uint8_t> WriteObjectRecord(const ObjectRecord& record) {
  Writer w;
  w.Byte(kSerializedStreamHeader);
  w.Int32(kRootId);
  w.Int32(-1);
  w.Int32(1);
  w.Int32(0);

  // The library comes before the class, because the reader accepts a class only if it has already
  // read the library that the class names.
  w.Byte(kBinaryLibrary);
  w.Int32(kLibraryId);
  w.String(record.libraryName);

  w.Byte(kClassWithMembersAndTypes);
  w.Int32(kRootId);
  w.String(record.className);
  w.Int32(static_cast<int32_t>(record.members.size()));
  for (const auto& m : record.members) w.String(m.first);
  // The type bytes go in two full runs, not in pairs per member: two members give 00 00 0B 0B.
  for (size_t i = 0; i < record.members.size(); ++i) w.Byte(kBinaryTypePrimitive);
  for (size_t i = 0; i < record.members.size(); ++i) w.Byte(kPrimitiveSingle);
  w.Int32(kLibraryId);
  for (const auto& m : record.members) w.Single(m.second);

  w.Byte(kMessageEnd);
  // A member of a local object is not moved by a plain return, so the move is spelled out to spare
  // a copy of the buffer.
  return std::move(w.out);
}

// Collects everything in a local record and moves it to `out` after the last check. `error` is
// written only on a refusal, so it means nothing after success.
bool ReadObjectRecord(std::span<const uint8_t> bytes, ObjectRecord& out, std::string& error) {
  Reader r(bytes);
  uint8_t type = 0;
  int32_t rootId = 0, headerId = 0, major = 0, minor = 0;
  if (!r.Byte(type) || type != kSerializedStreamHeader) return Fail(error, "no serialization header");
  if (!r.Int32(rootId) || !r.Int32(headerId) || !r.Int32(major) || !r.Int32(minor))
    return Fail(error, "truncated serialization header");
  if (major != 1 || minor != 0) return Fail(error, "unsupported format version");
  if (rootId <= 0) return Fail(error, "invalid root object id");

  std::set<int32_t> libraries;
  std::string libraryName;
  bool haveObject = false;
  ObjectRecord record;
  for (;;) {
    if (!r.Byte(type)) return Fail(error, "truncated: no message end");
    if (type == kMessageEnd) break;
    if (type == kBinaryLibrary) {
      int32_t id = 0;
      std::string name;
      if (!r.Int32(id) || !r.String(name)) return Fail(error, "truncated library record");
      // The insert reports false for an id already present, so a repeated library is refused along
      // with zero and negative ids.
      if (id <= 0 || !libraries.insert(id).second) return Fail(error, "invalid library id");
      if (libraries.size() == 1) libraryName = std::move(name);
      continue;
    }
    if (type != kClassWithMembersAndTypes) return Fail(error, "unsupported record type " + std::to_string(type));
    if (haveObject) return Fail(error, "more than one object");
    haveObject = true;

    int32_t objectId = 0, count = 0;
    if (!r.Int32(objectId) || !r.String(record.className) || !r.Int32(count))
      return Fail(error, "truncated class record");
    if (objectId != rootId) return Fail(error, "the object is not the root object");
    // Each member needs at least one name byte and two type bytes, so a count
    // beyond that cannot be genuine (and must not size an allocation).
    if (count < 0 || static_cast<size_t>(count) > r.remaining() / 3) return Fail(error, "invalid member count");
    std::set<std::string> seen;
    // Sized once for two passes: the names fill the first halves now, and the values fill the
    // second halves in the same order after the types.
    record.members.resize(static_cast<size_t>(count));
    for (auto& m : record.members) {
      if (!r.String(m.first)) return Fail(error, "truncated member name");
      if (!seen.insert(m.first).second) return Fail(error, "duplicate member " + m.first);
    }
    for (int32_t i = 0; i < count; ++i) {
      uint8_t binaryType = 0;
      if (!r.Byte(binaryType)) return Fail(error, "truncated member types");
      if (binaryType != kBinaryTypePrimitive) return Fail(error, "unsupported member kind");
    }
    for (int32_t i = 0; i < count; ++i) {
      uint8_t primitive = 0;
      if (!r.Byte(primitive)) return Fail(error, "truncated member types");
      if (primitive != kPrimitiveSingle) return Fail(error, "unsupported member type");
    }
    int32_t libraryId = 0;
    if (!r.Int32(libraryId)) return Fail(error, "truncated class record");
    if (libraries.count(libraryId) == 0) return Fail(error, "unknown library id");
    for (auto& m : record.members)
      if (!r.Single(m.second)) return Fail(error, "truncated member values");
  }
  // A message end straight after the header leaves the loop without any class.
  if (!haveObject) return Fail(error, "no object");
  if (r.remaining() != 0) return Fail(error, "bytes after the message end");
  record.libraryName = std::move(libraryName);
  out = std::move(record);
  return true;
}

std::string EncodeBase64(std::span<const uint8_t> bytes) {
  std::string out;
  // Four characters for each started group of three bytes: 4 bytes give (4 + 2) / 3 * 4 = 8.
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    // Joins three bytes into 24 bits, the first one highest, and cuts them into four indexes:
    // "foo" gives 25, 38, 61 and 47, which is "Zm9v".
    const uint32_t v = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  const size_t rest = bytes.size() - i;
  if (rest == 1) {
    const uint32_t v = uint32_t{bytes[i]} << 16;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += "==";
  } else if (rest == 2) {
    const uint32_t v = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8);
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += '=';
  }
  return out;
}

// After a refusal `out` may hold the groups decoded before the bad one, so use it only when this
// returns true.
bool DecodeBase64(std::string_view text, std::vector<uint8_t>& out) {
  out.clear();
  if (text.size() % 4 != 0) return false;
  out.reserve(text.size() / 4 * 3);
  for (size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    int s[4];
    int padding = 0;
    for (int k = 0; k < 4; ++k) {
      const char c = text[i + static_cast<size_t>(k)];
      // Padding counts only in the last two places of the last group. Anywhere else the sign falls
      // through to Sextet and is refused there.
      if (c == '=' && last && k >= 2) {
        s[k] = 0;
        ++padding;
        continue;
      }
      if (padding > 0) return false;  // data after padding
      s[k] = Sextet(c);
      if (s[k] < 0) return false;
    }
    // For "Zg==" the values 25 and 32 make 0x660000, which yields the one byte 0x66. "Zh==" makes
    // 0x661000 and is refused, since those extra bits would be lost.
    const uint32_t v = (static_cast<uint32_t>(s[0]) << 18) | (static_cast<uint32_t>(s[1]) << 12) |
                       (static_cast<uint32_t>(s[2]) << 6) | static_cast<uint32_t>(s[3]);
    // Bits that padding drops must be zero in a canonical text.
    if ((padding == 1 && (v & 0xFF) != 0) || (padding == 2 && (v & 0xFFFF) != 0)) return false;
    out.push_back(static_cast<uint8_t>(v >> 16));
    if (padding < 2) out.push_back(static_cast<uint8_t>(v >> 8));
    if (padding < 1) out.push_back(static_cast<uint8_t>(v));
  }
  return true;
}

std::string ObjectRecordToText(const ObjectRecord& record) { return EncodeBase64(WriteObjectRecord(record)); }

// Empty text decodes to no bytes and is then refused for its missing header; treating it as a
// default is left to the caller.
bool ObjectRecordFromText(std::string_view text, ObjectRecord& out, std::string& error) {
  std::vector<uint8_t> bytes;
  if (!DecodeBase64(text, bytes)) return Fail(error, "not Base64 text");
  return ReadObjectRecord(bytes, out, error);
}

}  // namespace Orvo::Persistence
