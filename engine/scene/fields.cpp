/*
 * Turns nodes of an authored document into typed C++ values and looks up registered component and
 * design types. ReadDescribedExcept walks an object's keys, finds the matching field description
 * and calls its reader, which leads to a FieldCodec for the member's type. The codecs here report
 * a bad value through the FieldContext and leave the target as it was, so defaults survive errors
 * and reading goes on to the next field. Object references are the exception in timing: they are
 * checked now but assigned later through a callback.
 */
#include "engine/scene/fields.h"

#include <fmt/format.h>

#include <cfloat>
#include <cmath>
#include <limits>

#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace engine {

namespace {

using Kind = FieldNode::Kind;

// A number that fits a float; JSON has no NaN, but huge exponents overflow.
bool ReadNumber(const FieldNode& n, FieldContext& c, double& out) {
  if (!n.isNumber()) {
    c.Error(n, "a number");
    return false;
  }
  const double v = n.AsFloat();
  // A double such as 1e39 is finite yet too large for a float, and converting it would be
  // undefined, so the range is checked before callers narrow it.
  if (!std::isfinite(v) || std::fabs(v) > FLT_MAX) {
    c.Error(n, "a number within the range of a float");
    return false;
  }
  out = v;
  return true;
}

// On failure out keeps its old value, which callers rely on to preserve defaults.
bool ReadFloat(const FieldNode& n, FieldContext& c, float& out) {
  double v = 0;
  if (!ReadNumber(n, c, v)) return false;
  out = static_cast<float>(v);
  return true;
}

// Integers may be authored as 3 or 3.0, never 3.5.
bool ReadInteger(const FieldNode& n, FieldContext& c, int64_t lo, int64_t hi, std::string_view expected, int64_t& out) {
  int64_t v = 0;
  if (n.kind() == Kind::Int) {
    v = n.AsInt();
  } else if (n.kind() == Kind::Float) {
    const double d = n.AsFloat();
    // 2^63 itself is not representable as int64_t.
    if (!std::isfinite(d) || d != std::floor(d) || d < -9.2233720368547758e18 || d >= 9.2233720368547758e18) {
      c.Error(n, expected);
      return false;
    }
    v = static_cast<int64_t>(d);
  } else {
    c.Error(n, expected);
    return false;
  }
  // Applies the caller's own range to both spellings: 3000000000 fits int64_t but is refused for a
  // 32-bit field.
  if (v < lo || v > hi) {
    c.Error(n, expected);
    return false;
  }
  out = v;
  return true;
}

int HexDigit(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  // -1 marks a character that is not a hex digit; ParseHexColor tests for it before combining
  // digits.
  return -1;
}

// "#RRGGBB" or "#RRGGBBAA".
bool ParseHexColor(const std::string& s, Color& out) {
  // Length 7 or 9 leaves an even number of digits after the '#', so the s[i + 1] read below stays
  // inside the string.
  if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
  // Alpha starts at 1 and stays there for the six-digit form, whose loop fills only three
  // channels.
  float channels[4] = {1, 1, 1, 1};
  for (size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
    const int hi = HexDigit(s[i]);
    const int lo = HexDigit(s[i + 1]);
    if (hi < 0 || lo < 0) return false;
    // Two digits make 0 to 255, scaled to 0..1: "80" is 8 * 16 + 0 = 128, giving about 0.502.
    channels[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  out = Color(channels[0], channels[1], channels[2], channels[3]);
  return true;
}

constexpr std::string_view kColorExpected = "a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b(, a)] in 0..1";

// Reads an {"x": .., "y": .., "z": ..} object; `names` are the members allowed,
// the first `required` of them must be present.
bool ReadAxes(const FieldNode& n, FieldContext& c, const char* const* names, size_t count, size_t required,
              std::string_view what, float* out) {
  // Errors clear ok instead of returning, so one pass reports every bad, unknown or missing
  // member.
  bool ok = true;
  for (const std::string& key : n.Keys()) {
    bool known = false;
    for (size_t i = 0; i < count; ++i) known = known || key == names[i];
    if (!known) {
      c.Report(*n.Member(key), fmt::format("expected a member of {}, found unknown member \"{}\"", what, key));
      ok = false;
    }
  }
  for (size_t i = 0; i < count; ++i) {
    const FieldNode* m = n.Member(names[i]);
    if (!m) {
      if (i < required) {
        c.Error(n, fmt::format("{} with member \"{}\"", what, names[i]));
        ok = false;
      }
      // An absent optional axis leaves out[i] alone, so it keeps what the caller put there.
      continue;
    }
    // Writes straight into out even if another axis fails, so callers must pass a scratch array
    // and discard it when the result is false.
    if (!ReadFloat(*m, c, out[i])) ok = false;
  }
  return ok;
}

// [x, y] / [x, y, z] or the object form. Vectors of 3 accept 2 elements, as
// most of this game is flat; the missing z keeps the value `out` holds.
bool ReadVector(const FieldNode& n, FieldContext& c, size_t minCount, size_t maxCount, std::string_view expected,
                float* out) {
  static const char* const kAxes[] = {"x", "y", "z"};
  // maxCount limits the allowed names: for a 2D vector "z" is an unknown member, for a 3D one it
  // is optional, since only the first two are required.
  if (n.kind() == Kind::Object) return ReadAxes(n, c, kAxes, maxCount, 2, expected, out);
  if (n.kind() != Kind::Array || n.size() < minCount || n.size() > maxCount) {
    c.Error(n, expected);
    return false;
  }
  // Starts from the current values so that elements the document omits carry over. With z = 1 and
  // input [4, 5], the result is 4, 5, 1.
  float v[3] = {out[0], out[1], maxCount > 2 ? out[2] : 0};
  bool ok = true;
  for (size_t i = 0; i < n.size(); ++i)
    if (!ReadFloat(*n.At(i), c, v[i])) ok = false;
  // Nothing has been copied to out yet, so a single bad element rejects the whole array form.
  if (!ok) return false;
  for (size_t i = 0; i < maxCount; ++i) out[i] = v[i];
  return true;
}

std::string JoinFieldNames(const std::vector<FieldInfo>& fields) {
  std::string names;
  for (const FieldInfo& f : fields) {
    if (!names.empty()) names += ", ";
    names += f.name;
  }
  return names;
}

}  // namespace

std::string RecordTypeName(const std::type_info& t) {
  std::string full = DemangledTypeName(t);
  // The last "::" outside template arguments.
  int depth = 0;
  size_t start = 0;
  // Comparing i + 1 with the size keeps full[i + 1] in range and handles an empty name without
  // unsigned wraparound.
  for (size_t i = 0; i + 1 < full.size(); ++i) {
    if (full[i] == '<') ++depth;
    if (full[i] == '>') --depth;
    // For "a::Box<b::Item>" the first "::" sets start to 3 and the second is skipped at depth 1,
    // giving "Box<b::Item>". A plain search for the last "::" would return "Item>".
    if (depth == 0 && full[i] == ':' && full[i + 1] == ':') start = i + 2;
  }
  return full.substr(start);
}

void ReadDescribed(const std::vector<FieldInfo>& fields, void* object, const FieldNode& node, FieldContext& ctx,
                   std::string_view what) {
  static const std::vector<std::string_view> none;
  // An empty reserved list means every member must match a field.
  ReadDescribedExcept(fields, object, node, ctx, what, none);
}

void ReadDescribedExcept(const std::vector<FieldInfo>& fields, void* object, const FieldNode& node, FieldContext& ctx,
                         std::string_view what, const std::vector<std::string_view>& reserved) {
  if (node.kind() != Kind::Object) {
    ctx.Error(node, fmt::format("an object with the fields of {}", what));
    return;
  }
  // Walking the document's keys rather than the field list is what exposes misspelt names. Fields
  // the document leaves out are never touched and keep their defaults.
  for (const std::string& key : node.Keys()) {
    bool skip = false;
    for (std::string_view r : reserved) skip = skip || key == r;
    // Reserved names are skipped before the field lookup, so they raise no unknown-field report.
    if (skip) continue;
    const FieldInfo* info = nullptr;
    for (const FieldInfo& f : fields)
      if (f.name == key) {
        info = &f;
        break;
      }
    const FieldNode* member = node.Member(key);
    if (!info) {
      if (fields.empty()) {
        ctx.Report(*member, fmt::format("expected no fields ({} has none), found unknown field \"{}\"", what, key));
      } else {
        ctx.Report(*member, fmt::format("expected a field of {} ({}), found unknown field \"{}\"", what,
                                        JoinFieldNames(fields), key));
      }
      continue;
    }
    // The reader casts object back to the type its fields were described for, so object must point
    // to exactly that type. Its errors go to ctx, and the loop continues.
    info->read(object, *member, ctx);
  }
}

void FieldCodec<bool>::Read(const FieldNode& n, FieldContext& c, bool& out) {
  if (n.kind() != Kind::Bool) {
    c.Error(n, "true or false");
    return;
  }
  out = n.AsBool();
}

void FieldCodec<int>::Read(const FieldNode& n, FieldContext& c, int& out) {
  int64_t v = 0;
  // The limits passed here make the narrowing cast below lossless.
  if (ReadInteger(n, c, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), "a 32-bit integer", v))
    out = static_cast<int>(v);
}

void FieldCodec<int64_t>::Read(const FieldNode& n, FieldContext& c, int64_t& out) {
  int64_t v = 0;
  if (ReadInteger(n, c, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(), "an integer", v))
    out = v;
}

void FieldCodec<float>::Read(const FieldNode& n, FieldContext& c, float& out) { ReadFloat(n, c, out); }

void FieldCodec<double>::Read(const FieldNode& n, FieldContext& c, double& out) {
  // There is no float limit here: 1e300 is accepted for a double but refused for a float.
  if (!n.isNumber() || !std::isfinite(n.AsFloat())) {
    c.Error(n, "a number");
    return;
  }
  out = n.AsFloat();
}

void FieldCodec<std::string>::Read(const FieldNode& n, FieldContext& c, std::string& out) {
  if (n.kind() != Kind::String) {
    c.Error(n, "a string");
    return;
  }
  out = n.AsString();
}

void FieldCodec<Vector2>::Read(const FieldNode& n, FieldContext& c, Vector2& out) {
  // ReadVector gets a maximum of 2, so the third slot is never read back.
  float v[3] = {out.x, out.y, 0};
  if (ReadVector(n, c, 2, 2, "a 2D vector [x, y] or {\"x\": x, \"y\": y}", v)) out = Vector2(v[0], v[1]);
}

void FieldCodec<Vector3>::Read(const FieldNode& n, FieldContext& c, Vector3& out) {
  // [x, y] leaves z as it was (0 for most fields, 1 for a scale).
  float v[3] = {out.x, out.y, out.z};
  if (ReadVector(n, c, 2, 3, "a 3D vector [x, y, z] or {\"x\": x, \"y\": y, \"z\": z}", v))
    out = Vector3(v[0], v[1], v[2]);
}

namespace {

bool ReadColor(const FieldNode& n, FieldContext& c, Color& out) {
  if (n.kind() == Kind::String) {
    if (!ParseHexColor(n.AsString(), out)) {
      c.Error(n, kColorExpected);
      return false;
    }
    return true;
  }
  if (n.kind() != Kind::Array || n.size() < 3 || n.size() > 4) {
    c.Error(n, kColorExpected);
    return false;
  }
  float ch[4] = {1, 1, 1, 1};
  bool ok = true;
  for (size_t i = 0; i < n.size(); ++i) {
    const FieldNode& e = *n.At(i);
    // Written as a negated range test so that NaN, for which both comparisons are false, is
    // refused too.
    if (!e.isNumber() || !(e.AsFloat() >= 0.0 && e.AsFloat() <= 1.0)) {
      c.Error(e, "a colour channel from 0 to 1");
      ok = false;
      continue;
    }
    ch[i] = static_cast<float>(e.AsFloat());
  }
  // Three elements leave alpha at 1. Any bad channel rejects the whole colour, after all of them
  // have been reported.
  if (ok) out = Color(ch[0], ch[1], ch[2], ch[3]);
  return ok;
}

}  // namespace

void FieldCodec<Color>::Read(const FieldNode& n, FieldContext& c, Color& out) {
  Color parsed;
  if (ReadColor(n, c, parsed)) out = parsed;
}

void FieldCodec<AnimationCurve>::Read(const FieldNode& n, FieldContext& c, AnimationCurve& out) {
  static constexpr std::string_view kExpected =
      "a curve: a preset (linear, easeInOut, constant, zero, one) or keys [[time, value, inTangent, outTangent], "
      "...]";
  if (n.kind() == Kind::String) {
    AnimationCurve preset;
    // The preset goes into a local first, so an unknown name cannot disturb the existing curve.
    if (!AnimationCurve::Preset(n.AsString(), preset)) {
      c.Error(n, kExpected);
      return;
    }
    out = std::move(preset);
    return;
  }
  if (n.kind() != Kind::Array) {
    c.Error(n, kExpected);
    return;
  }
  std::vector<Keyframe> keys;
  keys.reserve(n.size());
  bool ok = true;
  for (size_t i = 0; i < n.size(); ++i) {
    const FieldNode& k = *n.At(i);
    // Tangents come as a pair or not at all, so three elements are an error.
    if (k.kind() != Kind::Array || (k.size() != 2 && k.size() != 4)) {
      c.Error(k, "a key [time, value] or [time, value, inTangent, outTangent]");
      ok = false;
      continue;
    }
    // A two-element key keeps both tangents at 0.
    float v[4] = {0, 0, 0, 0};
    for (size_t j = 0; j < k.size(); ++j)
      if (!ReadFloat(*k.At(j), c, v[j])) ok = false;
    // A key with a bad number is still added, but ok is false by then and the whole list is
    // dropped.
    keys.push_back({v[0], v[1], v[2], v[3]});
  }
  // An empty array passes and builds a curve from no keys.
  if (ok) out = AnimationCurve(std::move(keys));
}

namespace {

// [time, value]: the time in 0..1 and a value read by `read`.
template <class V, class F>
bool ReadStop(const FieldNode& n, FieldContext& c, std::string_view expected, float& time, V& value, F read) {
  if (n.kind() != Kind::Array || n.size() != 2) {
    c.Error(n, expected);
    return false;
  }
  const FieldNode& t = *n.At(0);
  // The time is checked before the value, so a stop with a bad time reports only that.
  if (!t.isNumber() || !(t.AsFloat() >= 0.0 && t.AsFloat() <= 1.0)) {
    c.Error(t, "a stop time from 0 to 1");
    return false;
  }
  time = static_cast<float>(t.AsFloat());
  // The callback reports its own errors. On false, time may already be set, so callers must ignore
  // both outputs.
  return read(*n.At(1), value);
}

}  // namespace

void FieldCodec<Gradient>::Read(const FieldNode& n, FieldContext& c, Gradient& out) {
  static constexpr std::string_view kExpected =
      "a gradient: a colour, stops [[time, colour], ...] or {\"colors\": [[time, colour], ...], \"alphas\": [[time, "
      "alpha], ...]}";
  auto readColor = [&c](const FieldNode& v, Color& col) { return ReadColor(v, c, col); };
  auto readAlpha = [&c](const FieldNode& v, float& a) {
    if (!v.isNumber() || !(v.AsFloat() >= 0.0 && v.AsFloat() <= 1.0)) {
      c.Error(v, "an alpha from 0 to 1");
      return false;
    }
    a = static_cast<float>(v.AsFloat());
    return true;
  };
  std::vector<GradientColorKey> colors;
  std::vector<GradientAlphaKey> alphas;
  bool ok = true;
  if (n.kind() == Kind::String) {
    Color col;
    if (!readColor(n, col)) return;
    // One colour becomes a constant gradient with equal keys at times 0 and 1. "#FF000080" gives
    // red at both ends and alpha of about 0.502 at both.
    out = Gradient({{col, 0}, {col, 1}}, {{col.a, 0}, {col.a, 1}});
    return;
  }
  if (n.kind() == Kind::Array) {
    // Each stop sets a colour key and an alpha key at its time.
    for (size_t i = 0; i < n.size(); ++i) {
      float t = 0;
      Color col;
      if (!ReadStop(*n.At(i), c, "a stop [time, colour]", t, col, readColor)) {
        ok = false;
        continue;
      }
      colors.push_back({col, t});
      alphas.push_back({col.a, t});
    }
  } else if (n.kind() == Kind::Object) {
    // Here colour and alpha stops are separate lists that may differ in length and times. An
    // omitted member leaves its list empty.
    for (const std::string& key : n.Keys()) {
      const FieldNode& list = *n.Member(key);
      const bool isColors = key == "colors";
      if (!isColors && key != "alphas") {
        c.Report(list,
                 fmt::format("expected a member of a gradient (colors, alphas), found unknown member \"{}\"", key));
        // Clearing ok means an unknown member discards the gradient as a whole, though the
        // remaining members are still checked.
        ok = false;
        continue;
      }
      if (list.kind() != Kind::Array) {
        c.Error(list, isColors ? "an array of stops [time, colour]" : "an array of stops [time, alpha]");
        ok = false;
        continue;
      }
      for (size_t i = 0; i < list.size(); ++i) {
        float t = 0;
        if (isColors) {
          Color col;
          if (ReadStop(*list.At(i), c, "a stop [time, colour]", t, col, readColor))
            colors.push_back({col, t});
          else
            ok = false;
        } else {
          float a = 1;
          if (ReadStop(*list.At(i), c, "a stop [time, alpha]", t, a, readAlpha))
            alphas.push_back({a, t});
          else
            ok = false;
        }
      }
    }
  } else {
    c.Error(n, kExpected);
    return;
  }
  // The target is replaced only when every stop was read, so a half-read gradient never reaches
  // it.
  if (ok) out = Gradient(std::move(colors), std::move(alphas));
}

bool ReadEnumValue(const FieldNode& n, FieldContext& c, const EnumEntry* entries, size_t count, int64_t& out) {
  // Built as a lambda so the list of names is put together only when an error needs it.
  auto names = [&] {
    std::string s;
    for (size_t i = 0; i < count; ++i) {
      if (i) s += ", ";
      s += entries[i].name;
    }
    return s;
  };
  if (n.kind() == Kind::String) {
    const std::string name = n.AsString();
    // Names match exactly, including case. If two entries share a name, the first one wins.
    for (size_t i = 0; i < count; ++i)
      if (name == entries[i].name) {
        out = entries[i].value;
        return true;
      }
    c.Error(n, fmt::format("one of {}", names()));
    return false;
  }
  // Only Int nodes are matched by number; a Float node such as 2.0 falls through to the error,
  // unlike in integer fields.
  if (n.kind() == Kind::Int) {
    const int64_t v = n.AsInt();
    for (size_t i = 0; i < count; ++i)
      if (v == entries[i].value) {
        out = v;
        return true;
      }
    std::string values;
    // The message pairs names with numbers, as in "Start = 0, Play = 1", because the author wrote
    // a number.
    for (size_t i = 0; i < count; ++i)
      values += fmt::format("{}{} = {}", i ? ", " : "", entries[i].name, entries[i].value);
    c.Error(n, fmt::format("one of {}", values));
    return false;
  }
  c.Error(n, fmt::format("a name ({}) or its number", names()));
  return false;
}

void FieldCodec<Ref<SceneObject>>::Read(const FieldNode& n, FieldContext& c, Ref<SceneObject>& out) {
  if (n.kind() == Kind::Null) {
    out = nullptr;
    return;
  }
  // rfind with position 0 can match only at the start, so this tests for a leading '@'.
  if (n.kind() != Kind::String || n.AsString().rfind('@', 0) != 0) {
    c.Error(n, "an object reference \"@/path\"");
    return;
  }
  // The callback stores the address of the field and runs after this call returns, so the record
  // must not move before then. A vector of references has to reach its final size before its
  // elements are read.
  Ref<SceneObject>* slot = &out;
  c.DeferObject(n, n.AsString(), [slot](SceneObject* o) { *slot = o; });
}

void FieldCodec<SoundName>::Read(const FieldNode& n, FieldContext& c, SoundName& out) {
  static constexpr std::string_view kPrefix = "sound:";
  if (n.kind() == Kind::Null) {
    out = SoundName{};
    return;
  }
  // The last test refuses a bare "sound:" with no name after it.
  if (n.kind() != Kind::String || n.AsString().rfind(kPrefix, 0) != 0 || n.AsString().size() == kPrefix.size()) {
    c.Error(n, "a sound \"sound:<name>\"");
    return;
  }
  std::string name = n.AsString().substr(kPrefix.size());
  // The resource itself is not kept; the lookup only proves that the name exists. "sound:reload"
  // is looked up and stored as "reload", and a null result leaves out unchanged.
  if (c.Resource(n, "sound", name, typeid(SoundName))) out = SoundName{std::move(name)};
}

// ---- registry ----

const ComponentRegistry::Entry* ComponentRegistry::Find(std::string_view name) const {
  // A linear search in registration order, so the first of two equal names wins. The pointer
  // refers into the vector, and a later Register may invalidate it.
  for (const Entry& e : entries_)
    if (e.name == name) return &e;
  return nullptr;
}

const ComponentRegistry::Entry* ComponentRegistry::Find(std::type_index type) const {
  for (const Entry& e : entries_)
    if (e.type == type) return &e;
  return nullptr;
}

std::string ComponentRegistry::NameOf(const Component& c) const {
  // typeid gives the object's dynamic type and the match is exact, so an unregistered subclass of
  // a registered component has no name here.
  const Entry* e = Find(std::type_index(typeid(c)));
  return e ? e->name : std::string();
}

const ComponentRegistry::DesignEntry* ComponentRegistry::FindDesign(std::string_view name) const {
  for (const DesignEntry& e : designs_)
    if (e.name == name) return &e;
  return nullptr;
}

// Design records have their own list, so a type registered as a component is not found here, nor
// the reverse.
const ComponentRegistry::DesignEntry* ComponentRegistry::FindDesign(std::type_index type) const {
  for (const DesignEntry& e : designs_)
    if (e.type == type) return &e;
  return nullptr;
}

}  // namespace engine
