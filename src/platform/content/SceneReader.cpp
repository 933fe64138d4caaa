/*
 * Checks a scene document into a plan and builds that plan into a world. checkScene() composes the
 * file with those it extends and runs a Walker in checking mode: a first pass indexes assets,
 * objects, ids and components, a second decodes the fields, so a reference may name something
 * written later. buildPlan() creates the objects and components in plan order, then runs a Walker
 * in building mode, which decodes the same fields into them and sets object references last. Both
 * modes must number objects and components alike, since plan indices join the passes.
 */
#include "platform/content/SceneModel.h"

#include "platform/content/Suggest.h"
#include "platform/core/Log.h"

#include <fmt/core.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>

namespace platform::content {

namespace {

const char* argKindName(ArgKind k) {
  switch (k) {
    case ArgKind::None: return "no argument";
    case ArgKind::Bool: return "a boolean";
    case ArgKind::Int: return "an integer";
    case ArgKind::Float: return "a number";
    case ArgKind::String: return "a string";
    case ArgKind::Object: return "an object reference";
    case ArgKind::Vector3: return "a vector [x, y, z]";
    case ArgKind::Rotation: return "a rotation [x, y, z] in degrees";
    case ArgKind::Several: return "several arguments";
  }
  return "?";
}

template <class Range, class Name>
std::string joinNames(const Range& items, Name name) {
  // An empty range gives "none", so that a message such as "(fields: none)" still reads well.
  std::string s;
  for (auto& item : items) {
    if (!s.empty()) s += ", ";
    s += name(item);
  }
  return s.empty() ? std::string("none") : s;
}

// ": did you mean 'speed'?" when a name is near the misspelt one, else nothing.
template <class Range, class Name>
std::string hint(std::string_view wrong, const Range& items, Name name) {
  const std::string s = didYouMean(wrong, items, name);
  return s.empty() ? s : ": " + s;
}

std::string withHint(std::string message, std::string_view wrong, const Registry& registry) {
  return message + hint(wrong, registry.types(), [](const auto& t) { return std::string_view(t->name); });
}

// Wrong is a value of the wrong kind, Range a number that the target type cannot hold, so callers
// can word the two differently.
enum class Num : std::uint8_t { Ok, Wrong, Range };

// Reads a whole number however the parser stored it, and writes out on Ok alone. A float counts
// when it has no fraction: 3.0 gives 3, 3.5 is Wrong and 1e10 is Range.
Num readInt(const Value& v, int& out) {
  constexpr auto lo = static_cast<double>(std::numeric_limits<int>::min());
  constexpr auto hi = static_cast<double>(std::numeric_limits<int>::max());
  if (v.kind() == Value::Kind::Unsigned) {
    // Compared as unsigned, before the cast: with a 32-bit int, 2147483648 is one past the largest
    // value and must give Range rather than turn into a negative number.
    const auto u = v.asUnsigned();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return Num::Range;
    out = static_cast<int>(u);
    return Num::Ok;
  }
  if (v.kind() == Value::Kind::Integer) {
    const auto i = v.asInt();
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return Num::Range;
    out = static_cast<int>(i);
    return Num::Ok;
  }
  if (v.kind() == Value::Kind::Float) {
    const double d = v.asDouble();
    // The finite test comes first, since infinity equals its own floor and would pass as whole.
    // The range test must precede the cast, because converting a double outside the range of int
    // is undefined.
    if (!std::isfinite(d) || d != std::floor(d)) return Num::Wrong;
    if (d < lo || d > hi) return Num::Range;
    out = static_cast<int>(d);
    return Num::Ok;
  }
  return Num::Wrong;
}

// The bound is tested on the double, before narrowing: 1e39 is finite as a double but beyond a
// float, so it is Range. Digits lost in the cast are not an error.
Num readFloat(const Value& v, float& out) {
  if (!v.isNumber()) return Num::Wrong;
  const double d = v.asDouble();
  if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
    return Num::Range;
  out = static_cast<float>(d);
  return Num::Ok;
}

// Needs an array of exactly n numbers. Elements before the first bad one are already written when
// it returns false, so callers read into a scratch array and use it on success.
bool readFloats(const Value& v, float* out, std::size_t n) {
  if (!v.isArray() || v.size() != n) return false;
  for (std::size_t i = 0; i < n; ++i)
    if (readFloat(v[i], out[i]) != Num::Ok) return false;
  return true;
}

// Why an array is not n floats: its shape, or the first element out of a float's range.
std::string floatsProblem(const Value& v, std::size_t n, std::string_view shape) {
  // Runs after readFloats() failed and repeats its reads to find the reason. For n = 2, [1, 1e39]
  // names element 1 as out of range, while [1, "x"] and [1] get the general message on the
  // expected shape.
  if (v.isArray() && v.size() == n)
    for (std::size_t i = 0; i < n; ++i) {
      float ignored = 0.0f;
      if (readFloat(v[i], ignored) == Num::Range)
        return fmt::format("{}: element {} ({}) is out of range for a number of the game", shape, i,
                           v[i].asDouble());
    }
  return fmt::format("expected {}, got {}", shape, jsonKind(v));
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Array components are taken as written, without clamping to 0..1, and a missing alpha stays 1.
// The result is written just when the whole value is good.
bool readColour(const Value& v, Color& out) {
  if (v.isArray()) {
    float c[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    if (v.size() != 3 && v.size() != 4) return false;
    for (std::size_t i = 0; i < v.size(); ++i)
      if (readFloat(v[i], c[i]) != Num::Ok) return false;
    out = Color{c[0], c[1], c[2], c[3]};
    return true;
  }
  if (!v.isString()) return false;
  const std::string_view s = v.str();
  if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
  float c[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  // Two digits per channel after the '#': "#FF8000" has size 7, so i runs over 0, 1 and 2 and
  // gives 1.0, 128 / 255 (about 0.502) and 0.0, with alpha left at 1. With nine characters, i = 3
  // reads the alpha.
  for (std::size_t i = 0; i * 2 + 1 < s.size(); ++i) {
    const int hi = hexDigit(s[1 + i * 2]), lo = hexDigit(s[2 + i * 2]);
    if (hi < 0 || lo < 0) return false;
    c[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  out = Color{c[0], c[1], c[2], c[3]};
  return true;
}

constexpr const char* kColourForm = "a colour ([r, g, b], [r, g, b, a] or \"#RRGGBB\", \"#RRGGBBAA\")";
constexpr const char* kRefForm = "a reference (\"#id\", \"#id:Type\", an object path or null)";

// Where the walk is, as a JSON pointer ("/objects/3/components/0/speed"). Every key and
// index the walk enters is only remembered (a view and a number); the text is made when a
// finding or a definition asks for it, which is rare next to the keys a scene has.
class Path {
 public:
  // Enters one key or index for as long as the object lives. The destructor puts the depth back to
  // what it was instead of removing one segment, which is also right for a disabled path, where
  // nothing was pushed.
  class Scope {
   public:
    Scope(Path& p, std::string_view key) : p_(p), depth_(p.depth_) {
      // A null key pointer marks an index segment, so an empty view without data gets the address
      // of a literal to stay a key.
      if (!p.off_) p.push(Segment{key.data() ? key.data() : "", key.size()});
    }
    Scope(Path& p, std::size_t index) : p_(p), depth_(p.depth_) {
      if (!p.off_) p.push(Segment{nullptr, index});
    }
    ~Scope() { p_.depth_ = depth_; }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    Path& p_;
    std::size_t depth_;
  };
  struct Segment {
    const char* key;  // views text that outlives the walk (documents, literals); null for an index
    std::size_t n;    // the key's size, or the index
  };
  struct Saved {
    std::string base;
    std::vector<Segment> segments;
  };

  std::string str() const {
    std::string s;
    appendTo(s, depth_);
    return s;
  }
  // The text of the base and the first `count` segments, added to `out`.
  void appendTo(std::string& out, std::size_t count) const {
    Pointer p;
    p.set(base_);
    for (std::size_t i = 0; i < count && i < depth_; ++i) {
      if (segments_[i].key)
        p.appendKey(std::string_view(segments_[i].key, segments_[i].n));
      else
        p.appendIndex(segments_[i].n);
    }
    out += p.str();
  }
  std::size_t depth() const { return depth_; }
  // Walks another file (or an asset's place) from `base`, then comes back with restore().
  Saved save() const {
    return Saved{base_, std::vector<Segment>(segments_.begin(), segments_.begin() + static_cast<std::ptrdiff_t>(depth_))};
  }
  // The old segments stay in the vector and are overwritten by the next pushes, which is why
  // save() has to copy them before this is called.
  void reset(std::string base) {
    base_ = std::move(base);
    depth_ = 0;
  }
  // Call it once the scopes opened since reset() have closed. The scopes still open outside then
  // find the depth they expect.
  void restore(Saved saved) {
    base_ = std::move(saved.base);
    depth_ = saved.segments.size();
    if (segments_.size() < depth_) segments_.resize(depth_);
    std::copy(saved.segments.begin(), saved.segments.end(), segments_.begin());
  }
  // A walk that cannot report anything (building a checked scene) skips the bookkeeping.
  void disable() { off_ = true; }

 private:
  void push(Segment s) {
    if (depth_ == segments_.size()) segments_.resize(std::max<std::size_t>(32, segments_.size() * 2));
    segments_[depth_++] = s;
  }
  std::string base_;
  std::vector<Segment> segments_;  // the first depth_ are in use
  std::size_t depth_ = 0;
  bool off_ = false;
};

// What a reference text names. With none set, the text was null and object stays -1; otherwise
// object is a plan index. named is the type after ':', or null when the text has no such part.
struct RefTarget {
  bool none = false;
  int object = -1;
  const ComponentType* named = nullptr;
};

// A reference to set at the end of a build. Field goes through the field's TypeDesc, while Object
// writes an object reference directly, as for event targets and object arguments. dst is a raw
// address, so the value that holds it must not move or be resized before resolvePending() runs.
struct Pending {
  enum class Kind : std::uint8_t { Field, Object };
  Kind kind = Kind::Field;
  void* dst = nullptr;
  const TypeDesc* type = nullptr;
  int object = -1;  // -1: none
  const ComponentType* named = nullptr;
};

// One walk over a scene document. Checking fills the plan and reports every problem;
// building walks the same way over a checked plan and writes the values, so the two
// cannot disagree about what a value means.
class Walker {
 public:
  // In a check, checking points to the same plan as plan, so what is written through mut_ is seen
  // through plan_; null selects building. A build fills the asset index here, because the plan
  // keeps just the list, while a check fills it as it collects the assets.
  Walker(const Registry& registry, const ScenePlan& plan, ScenePlan* checking, std::vector<Finding>* out)
      : reg_(registry), plan_(plan), mut_(checking), out_(out), file_(plan.file) {
    if (checking) return;
    at_.disable();
    for (std::size_t i = 0; i < plan.assets.size(); ++i)
      assetIndex_.emplace(std::make_pair(plan.assets[i].kind, plan.assets[i].name), static_cast<int>(i));
  }

  void check(const FileSource& files, const Catalogue& catalogue);
  void build(std::vector<GameObject*>& objects, std::vector<Component*>& components);

 private:
  bool checking() const { return mut_ != nullptr; }
  void error(std::string message) {
    if (out_)
      out_->push_back(Finding{Finding::Severity::Error, file_, at_.str(), std::move(message)});
    else
      log::errorf("{}: {}: {} (while building a checked scene)", file_, at_.str(), message);
  }
  // Where a value this walk has seen was written (the walk of a composed scene sees
  // places in the composed document).
  std::pair<std::string, std::string> writtenAt(const std::string& file, const std::string& pointer) const {
    // Places in asset files are already those they were written at, so just the scene's own are
    // translated. This serves messages that mention a second place; placeInFiles() moves a
    // finding's own place and does not touch its text.
    if (!plan_.composition || file != plan_.file) return {file, pointer};
    Composition::Origin o = plan_.composition->origin(pointer);
    return {std::move(o.file), std::move(o.pointer)};
  }
  void errorIn(const std::string& file, std::string path, std::string message) {
    if (out_) out_->push_back(Finding{Finding::Severity::Error, file, std::move(path), std::move(message)});
  }

  // Assets
  void addAssetFile(const std::string& name, const FileSource& files, bool shared, std::size_t index);
  void collectAssets(const Value& section);
  int findAsset(AssetKind kind, std::string_view name) const;
  bool assetName(const Value& v, AssetKind kind, int& index);
  void readAsset(std::size_t index, Asset* dst);
  std::shared_ptr<Asset> assetInstance(std::size_t index);

  // Objects
  void indexList(const Value& list, int parent, const Catalogue& catalogue);
  void indexObject(const Value& o, int parent, const Catalogue& catalogue);
  void link(int index, int parent);
  void fieldList(const Value& list);
  void fieldObject(int index);
  void componentFields(const ComponentPlan& cp, Component* c);

  // Values
  void decode(const TypeDesc& t, const Value& v, void* dst);
  void decodeEvent(const Value& v, Event* dst);
  bool enumArg(const OpDesc& op, const Value* arg, int& out);
  // The argument of one kind into dst (when building); false when it is wrong (reported).
  bool decodeArg(const OpDesc& op, ArgKind kind, const Value* arg, Arg* dst);
  std::optional<RefTarget> ref(const Value& v);
  void refField(const TypeDesc& t, const Value& v, void* dst);
  int resolvePath(std::string_view path, int& count) const;
  const Component* sample(const ComponentType* type);
  // A type test needs an instance, and a check has no built objects, so a sample component answers
  // for its type.
  bool isA(const ComponentType* have, const ComponentType* want) {
    return have == want || want->isInstance(sample(have));
  }
  bool fits(const TypeDesc& field, const ComponentType* have) {
    return (field.refType && *have->type == *field.refType) || field.refAccepts(sample(have));
  }
  std::string fieldTypeName(const TypeDesc& t) const {
    const ComponentType* ct = t.refType ? reg_.find(*t.refType) : nullptr;
    return ct ? ct->name : std::string("the field's component type");
  }
  void resolvePending();

  const Registry& reg_;
  const ScenePlan& plan_;
  ScenePlan* mut_;
  std::vector<Finding>* out_;
  std::string file_;
  Path at_;
  // Plan index of the next object the field pass reaches. It must advance in the order in which
  // indexObject() added the objects.
  int next_ = 0;
  // The names are views into documents the plan keeps alive. The kind is part of the key, so a
  // texture and a sprite may share a name.
  std::map<std::pair<AssetKind, std::string_view>, int> assetIndex_;

  // Checking
  std::vector<std::pair<std::string, bool>> assetFiles_;  // name, listed in the catalogue
  // Where each id was first written, by plan object index: a span of idPointerText_.
  // Read only to report a repeated id, so one growing text beats a string per object.
  std::string idPointerText_;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> idPointerAt_;
  std::string idPointer(int object) const {
    if (object < 0 || static_cast<std::size_t>(object) >= idPointerAt_.size()) return {};
    const auto [from, size] = idPointerAt_[static_cast<std::size_t>(object)];
    return idPointerText_.substr(from, size);
  }
  std::unordered_map<const ComponentType*, NewComponent> samples_;
  const Value* objectList_ = nullptr;
  const Value* templateList_ = nullptr;

  // Building
  std::vector<GameObject*>* objects_ = nullptr;
  std::vector<Component*>* components_ = nullptr;
  // Sized by build() alone. A check leaves it empty and must not reach assetInstance().
  std::vector<std::shared_ptr<Asset>> instances_;
  std::vector<Pending> pending_;
};

}  // namespace

// ---------------------------------------------------------------------------------
// Ids

std::uint64_t IdTable::hashOf(std::string_view id) {
  // The size goes into the seed because the tail reads below cannot tell some lengths apart: "a"
  // and "aa" both give three times the same byte. Words are loaded in the machine's byte order, so
  // the hash suits a table in memory and not stored data.
  std::uint64_t h = 0x9E3779B97F4A7C15ull ^ id.size();
  const char* p = id.data();
  std::size_t n = id.size();
  for (; n >= 8; p += 8, n -= 8) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    h = (h ^ w) * 0xFF51AFD7ED558CCDull;
    h ^= h >> 32;
  }
  // The last 1 to 7 bytes in at most two loads (overlapping when n < 8), no byte loop.
  std::uint64_t w = 0;
  // A tail of 5 bytes is read as bytes 0 to 3 and bytes 1 to 4. The loop above leaves at most 7,
  // so the two loads together cover the tail.
  if (n >= 4) {
    std::uint32_t a, b;
    std::memcpy(&a, p, 4);
    std::memcpy(&b, p + n - 4, 4);
    w = (static_cast<std::uint64_t>(a) << 32) | b;
  } else if (n > 0) {
    // For 1 to 3 bytes the first, middle and last cover the tail: n = 3 reads 0, 1, 2; n = 2 reads
    // 0, 1, 1; n = 1 reads byte 0 three times.
    w = (static_cast<std::uint64_t>(static_cast<unsigned char>(p[0])) << 16) |
        (static_cast<std::uint64_t>(static_cast<unsigned char>(p[n / 2])) << 8) | static_cast<unsigned char>(p[n - 1]);
  }
  h = (h ^ w) * 0xC4CEB9FE1A85EC53ull;
  // insert() and find() keep the low 32 bits and pick slots from the lowest of those, so the high
  // bits are folded down into them.
  return h ^ (h >> 29);
}

// Doubles the slots (64 at first) and places the entries again from their stored hashes, without
// reading the ids. The size stays a power of two, so hash & mask is the slot: with 64 slots, a
// hash of 70 starts at slot 6. The entries are known to be distinct, so the first empty slot will
// do.
void IdTable::grow() {
  const std::size_t size = std::max<std::size_t>(64, slots_.size() * 2);
  slots_.assign(size, Slot{0, kEmpty});
  const std::size_t mask = size - 1;
  for (std::size_t e = 0; e < entries_.size(); ++e) {
    std::size_t at = entries_[e].hash & mask;
    while (slots_[at].entry != kEmpty) at = (at + 1) & mask;
    slots_[at] = Slot{entries_[e].hash, static_cast<std::uint32_t>(e)};
  }
}

int IdTable::insert(std::string_view id, int index) {
  // Keeps the table at most half full, so that probing meets an empty slot and ends. With 64 slots
  // the 33rd id gives (32 + 1) * 2 = 66 > 64 and the table grows to 128. This has to come before
  // the mask is taken from the slot count.
  if ((entries_.size() + 1) * 2 > slots_.size()) grow();
  const auto hash = static_cast<std::uint32_t>(hashOf(id));
  const std::size_t mask = slots_.size() - 1;
  std::size_t at = hash & mask;
  for (; slots_[at].entry != kEmpty; at = (at + 1) & mask) {
    const Slot& s = slots_[at];
    // The ids are compared as well, since two different ids can share a 32-bit hash; on a mismatch
    // the probe moves to the next slot.
    if (s.hash == hash && entries_[s.entry].id == id) return entries_[s.entry].index;
  }
  slots_[at] = Slot{hash, static_cast<std::uint32_t>(entries_.size())};
  // The id is stored as a view, so its text has to outlive the table; the documents held by the
  // plan see to that.
  entries_.push_back(Entry{id, index, hash});
  return -1;
}

int IdTable::find(std::string_view id) const {
  // Nothing was inserted yet. Without this test the mask would be made from a slot count of 0 and
  // the loop would read outside the vector.
  if (slots_.empty()) return -1;
  const auto hash = static_cast<std::uint32_t>(hashOf(id));
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t at = hash & mask; slots_[at].entry != kEmpty; at = (at + 1) & mask) {
    const Slot& s = slots_[at];
    if (s.hash == hash && entries_[s.entry].id == id) return entries_[s.entry].index;
  }
  return -1;
}

namespace {

// ---------------------------------------------------------------------------------
// Document

void Walker::check(const FileSource& files, const Catalogue& catalogue) {
  const Value& doc = *plan_.doc;
  if (!doc.isObject()) {
    error(fmt::format("a scene must be an object with \"objects\", got {}", jsonKind(doc)));
    return;
  }
  // The sections are gathered first and walked afterwards in a fixed order, whatever their order
  // in the file: assets, objects, templates, then the fields of objects and templates. The fields
  // need the complete index of assets and ids.
  const Value* include = nullptr;
  const Value* assets = nullptr;
  for (const Member& itm : doc.members()) {
    const std::string_view key = itm.key;
    if (key == "include")
      include = itm.value;
    else if (key == "assets")
      assets = itm.value;
    else if (key == "objects")
      objectList_ = itm.value;
    else if (key == "templates")
      templateList_ = itm.value;
    else if (key == "override") {
      Path::Scope k(at_, key);
      error("\"override\" changes the scene named by \"extends\", which this file does not have");
    } else {
      Path::Scope k(at_, key);
      error(fmt::format("unknown key '{}' (a scene has: extends, include, assets, objects, templates, override)",
                        key));
    }
  }

  // Shared files come first, so an include that repeats one of them finds it already listed and
  // adds nothing.
  for (std::size_t i = 0; i < catalogue.assetFiles.size(); ++i)
    addAssetFile(catalogue.assetFiles[i], files, true, i);
  if (include) {
    Path::Scope k(at_, "include");
    if (!include->isArray()) {
      error(fmt::format("expected an array of asset files, got {}", jsonKind(*include)));
    } else {
      for (std::size_t i = 0; i < include->size(); ++i) {
        Path::Scope s(at_, i);
        const Value& f = (*include)[i];
        if (!f.isString() || !isSafeContentPath(f.str())) {
          error("expected the path of an asset file inside the content folder (\"assets/common.json\")");
          continue;
        }
        addAssetFile(std::string(f.str()), files, false, i);
      }
    }
  }
  if (assets) {
    Path::Scope k(at_, "assets");
    collectAssets(*assets);
  }
  // Sized once the list is final, because assetName() marks entries by index. The assets are read
  // after the whole collection, so a sprite may name a texture from a later list or file.
  mut_->assetUsed.assign(plan_.assets.size(), false);
  for (std::size_t i = 0; i < plan_.assets.size(); ++i) readAsset(i, nullptr);

  if (objectList_) {
    Path::Scope k(at_, "objects");
    indexList(*objectList_, -1, catalogue);
  }
  if (templateList_) {
    Path::Scope k(at_, "templates");
    const bool any = templateList_->isArray() &&
                     std::any_of(templateList_->members().begin(), templateList_->members().end(),
                                 [](const Member& t) { return t.value->isObject(); });
    if (!templateList_->isArray() || !any) {
      indexList(*templateList_, -1, catalogue);  // reports what is wrong; indexes nothing
    } else {
      // The holder is a plan object without a node. It follows the scene's objects, so after three
      // of them it gets index 3 and the first template index 4. As a root it can be reached by
      // path: "__Templates/Door" names a template.
      ObjectPlan holder;
      holder.name = kTemplatesRoot;
      holder.active = false;
      holder.firstComponent = static_cast<std::uint32_t>(plan_.components.size());
      const int index = static_cast<int>(plan_.objects.size());
      mut_->objects.push_back(holder);
      mut_->templateHolder = index;
      link(index, -1);
      indexList(*templateList_, index, catalogue);
    }
  }
  // The second pass walks the same lists and counts objects the same way as the first, so next_
  // names the plan object at hand.
  next_ = 0;
  if (objectList_) {
    Path::Scope k(at_, "objects");
    fieldList(*objectList_);
  }
  if (plan_.templateHolder >= 0) {
    // Steps over the template holder, which has a plan index but no entry in the document.
    ++next_;
    Path::Scope k(at_, "templates");
    fieldList(*templateList_);
  }
}

void Walker::build(std::vector<GameObject*>& objects, std::vector<Component*>& components) {
  objects_ = &objects;
  components_ = &components;
  pending_.reserve(plan_.resolvedRefs);  // every reference the build resolves waits here once
  instances_.assign(plan_.assets.size(), nullptr);
  const Value& doc = *plan_.doc;
  next_ = 0;
  if (const Value* it = doc.find("objects")) {
    Path::Scope k(at_, "objects");
    fieldList(*it);
  }
  if (plan_.templateHolder >= 0) {
    ++next_;
    Path::Scope k(at_, "templates");
    if (const Value* it = doc.find("templates")) fieldList(*it);
  }
  // By now the lists and arguments have been given their sizes, so the addresses kept in pending_
  // are those of the finished values.
  resolvePending();
}

// ---------------------------------------------------------------------------------
// Assets

void Walker::addAssetFile(const std::string& name, const FileSource& files, bool shared, std::size_t index) {
  // Repeats are found by name before the file is read. Just a scene's own double include is an
  // error; a repeat that involves the catalogue's list is ignored.
  for (auto& [seen, wasShared] : assetFiles_) {
    if (seen != name) continue;
    if (!shared && !wasShared) error(fmt::format("'{}' is included twice", name));
    return;  // a file both shared and included is simply visible
  }
  auto parsed = files(name);
  if (!parsed) {
    if (shared)
      errorIn(std::string(kCatalogueFile), fmt::format("/assets/{}", index),
              fmt::format("asset file '{}' not found", name));
    else
      error(fmt::format("included file '{}' not found", name));
    return;
  }
  assetFiles_.emplace_back(name, shared);
  const ParsedFile& pf = **parsed;
  if (out_) out_->insert(out_->end(), pf.errors.begin(), pf.errors.end());
  if (!pf.doc) return;
  // The asset definitions hold views and node pointers into this document, so the plan has to
  // share its ownership.
  mut_->files.push_back(*parsed);
  const std::string savedFile = file_;
  Path::Saved savedAt = at_.save();
  // Errors inside the asset file must name that file and a path from its root, so the walk's place
  // is swapped for the time being and put back at the end.
  file_ = pf.file;
  at_.reset("");
  if (!pf.doc->root().isObject()) {
    error(fmt::format("an asset file must be an object with \"assets\", got {}", jsonKind(pf.doc->root())));
  } else {
    for (const Member& itm : pf.doc->root().members()) {
      Path::Scope k(at_, itm.key);
      if (itm.key == "assets")
        collectAssets((*itm.value));
      else
        error(fmt::format("unknown key '{}' (an asset file has: assets)", itm.key));
    }
  }
  file_ = savedFile;
  at_.restore(std::move(savedAt));
}

void Walker::collectAssets(const Value& section) {
  // Registers the assets by kind and name. Of their other keys just "file" is looked at here, for
  // the definition; readAsset() checks the rest once the list is complete.
  if (!section.isObject()) {
    error(fmt::format("expected an object of asset lists, got {}", jsonKind(section)));
    return;
  }
  for (const Member& itm : section.members()) {
    Path::Scope k(at_, itm.key);
    AssetKind kind;
    if (itm.key == "textures")
      kind = AssetKind::Texture;
    else if (itm.key == "sprites")
      kind = AssetKind::Sprite;
    else if (itm.key == "clips")
      kind = AssetKind::AudioClip;
    else if (itm.key == "materials")
      kind = AssetKind::Material;
    else {
      error(fmt::format("unknown asset list '{}' (lists: textures, sprites, clips, materials)", itm.key));
      continue;
    }
    const Value& list = (*itm.value);
    if (!list.isArray()) {
      error(fmt::format("expected an array, got {}", jsonKind(list)));
      continue;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
      Path::Scope s(at_, i);
      const Value& a = list[i];
      if (!a.isObject()) {
        error(fmt::format("expected an object, got {}", jsonKind(a)));
        continue;
      }
      const Value* name = a.find("name");
      if (!name || !name->isString() || name->str().empty()) {
        error(fmt::format("a {} needs a name", assetKindName(kind)));
        continue;
      }
      const std::string_view n = name->str();
      // The first definition wins; a later one is reported and left out. Names count per kind,
      // across shared files, included files and the scene itself.
      if (int other = findAsset(kind, n); other >= 0) {
        const AssetDef& d = plan_.assets[static_cast<std::size_t>(other)];
        const auto [file, pointer] = writtenAt(d.file, d.pointer);
        error(fmt::format("{} '{}' is already defined in {} at {}", assetKindName(kind), n, file, pointer));
        continue;
      }
      AssetDef def;
      def.kind = kind;
      def.name = n;
      def.node = &a;
      def.file = file_;
      def.pointer = at_.str();
      if (const Value* src = a.find("file"); src && src->isString()) def.source = src->str();
      // The index is the place the definition gets from the push below, so the size has to be
      // taken before it.
      assetIndex_.emplace(std::make_pair(kind, n), static_cast<int>(plan_.assets.size()));
      mut_->assets.push_back(std::move(def));
    }
  }
}

int Walker::findAsset(AssetKind kind, std::string_view name) const {
  auto it = assetIndex_.find(std::make_pair(kind, name));
  return it == assetIndex_.end() ? -1 : it->second;
}

bool Walker::assetName(const Value& v, AssetKind kind, int& index) {
  // A written null is a valid way to say "no asset": the result is true with index -1, so callers
  // have to test the index as well before they use it.
  index = -1;
  if (v.isNull()) return true;
  if (!v.isString()) {
    error(fmt::format("expected the name of a {} or null, got {}", assetKindName(kind), jsonKind(v)));
    return false;
  }
  index = findAsset(kind, v.str());
  if (index < 0) {
    error(fmt::format("no {} named '{}'", assetKindName(kind), v.str()));
    return false;
  }
  if (checking()) mut_->assetUsed[static_cast<std::size_t>(index)] = true;
  return true;
}

// Reads a definition in both modes: with dst null it just reports, with dst set it also writes.
// The walk moves to where the asset is defined and returns at the end, since a build comes here in
// the middle of decoding a field.
void Walker::readAsset(std::size_t index, Asset* dst) {
  const AssetDef& def = plan_.assets[index];
  const std::string savedFile = file_;
  Path::Saved savedAt = at_.save();
  file_ = def.file;
  at_.reset(def.pointer);
  auto vec2 = [&](const Value& v, Vec2* out) {
    float f[2];
    if (!readFloats(v, f, 2)) {
      error(floatsProblem(v, 2, "[x, y]"));
      return;
    }
    if (out) *out = Vec2(f[0], f[1]);
  };
  auto size = [&](const Value& v, int* out) {
    int n = 0;
    if (readInt(v, n) != Num::Ok || n < 0) {
      error("expected a whole number of pixels, 0 or more");
      return;
    }
    if (out) *out = n;
  };
  auto colour = [&](const Value& v, Color* out) {
    Color c;
    if (!readColour(v, c))
      error(fmt::format("expected {}, got {}", kColourForm, jsonKind(v)));
    else if (out)
      *out = c;
  };
  for (const Member& itm : def.node->members()) {
    const std::string_view key = itm.key;
    const Value& v = (*itm.value);
    Path::Scope k(at_, key);
    if (key == "name") continue;
    if (key == "file") {
      if (!v.isString() || !isSafeContentPath(v.str()))
        error("expected the path of a file inside the content folder");
      continue;
    }
    bool known = true;
    switch (def.kind) {
      case AssetKind::Texture: {
        // dst has the class that goes with def.kind, as assetInstance() made it. A null stays null
        // through the cast, and that is how the lines below tell a check from a build.
        auto* t = static_cast<Texture*>(dst);
        if (key == "width")
          size(v, t ? &t->width : nullptr);
        else if (key == "height")
          size(v, t ? &t->height : nullptr);
        else
          known = false;
        if (!known) error(fmt::format("unknown key '{}' (a texture has: name, file, width, height)", key));
        break;
      }
      case AssetKind::Sprite: {
        auto* s = static_cast<Sprite*>(dst);
        if (key == "size") {
          // A local is read even in a check, so that the sign can be tested. On a malformed value
          // it stays zero and no second error follows.
          Vec2 sz{0.0f};
          vec2(v, &sz);
          if (sz.x < 0.0f || sz.y < 0.0f) error("a sprite's size cannot be negative");
          if (s) s->nativeSize = sz;
        } else if (key == "texture") {
          int t = -1;
          if (assetName(v, AssetKind::Texture, t) && s && t >= 0)
            s->texture = std::static_pointer_cast<Texture>(assetInstance(static_cast<std::size_t>(t)));
        } else if (key == "shape") {
          bool found = false;
          // A value that is not a string skips the loop and gets the same error as an unknown
          // shape. The position in kSpriteShapeNames becomes the SpriteShape, so the names and the
          // enum must keep the same order.
          for (std::size_t i = 0; i < std::size(kSpriteShapeNames) && v.isString(); ++i)
            if (v.str() == kSpriteShapeNames[i]) {
              found = true;
              if (s) s->shape = static_cast<SpriteShape>(i);
            }
          if (!found) error("expected a shape: box, star, disc or diamond");
        } else if (key == "color") {
          colour(v, s ? &s->color : nullptr);
        } else if (key == "caption") {
          if (!v.isString())
            error(fmt::format("expected the words the placeholder shows, got {}", jsonKind(v)));
          else if (s)
            s->caption = std::string(v.str());
        } else {
          error(fmt::format("unknown key '{}' (a sprite has: name, file, size, texture, shape, color, caption)", key));
        }
        break;
      }
      case AssetKind::AudioClip: {
        auto* c = static_cast<AudioClip*>(dst);
        if (key == "length") {
          float len = 0.0f;
          if (readFloat(v, len) != Num::Ok || len < 0.0f)
            error("expected a length in seconds, 0 or more");
          else if (c)
            c->length = len;
        } else {
          error(fmt::format("unknown key '{}' (a clip has: name, file, length)", key));
        }
        break;
      }
      case AssetKind::Material: {
        auto* m = static_cast<Material*>(dst);
        if (key == "color") {
          colour(v, m ? &m->color : nullptr);
        } else if (key == "texture") {
          int t = -1;
          if (assetName(v, AssetKind::Texture, t) && m && t >= 0)
            m->mainTexture = std::static_pointer_cast<Texture>(assetInstance(static_cast<std::size_t>(t)));
        } else if (key == "offset") {
          vec2(v, m ? &m->mainTextureOffset : nullptr);
        } else if (key == "scale") {
          vec2(v, m ? &m->mainTextureScale : nullptr);
        } else if (key == "colors" || key == "floats") {
          if (!v.isObject()) {
            error(fmt::format("expected an object of property name to value, got {}", jsonKind(v)));
            // This leaves the switch and not the loop, so the remaining keys of the material are
            // still read.
            break;
          }
          for (const Member& pm : v.members()) {
            Path::Scope pk(at_, pm.key);
            if (key == "colors") {
              colour(*pm.value, m ? &m->colors[std::string(pm.key)] : nullptr);
            } else {
              float f = 0.0f;
              if (readFloat((*pm.value), f) != Num::Ok)
                error(fmt::format("expected a number, got {}", jsonKind((*pm.value))));
              else if (m)
                m->floats[std::string(pm.key)] = f;
            }
          }
        } else {
          error(fmt::format(
              "unknown key '{}' (a material has: name, file, color, texture, offset, scale, colors, floats)", key));
        }
        break;
      }
    }
  }
  file_ = savedFile;
  at_.restore(std::move(savedAt));
}

// Makes the asset on first use and hands out the same object afterwards, so two sprites that name
// one texture share it within a build. Another build has its own slots and makes its own assets.
std::shared_ptr<Asset> Walker::assetInstance(std::size_t index) {
  if (instances_[index]) return instances_[index];
  const AssetDef& def = plan_.assets[index];
  std::shared_ptr<Asset> a;
  switch (def.kind) {
    case AssetKind::Texture: a = std::make_shared<Texture>(); break;
    case AssetKind::Sprite: a = std::make_shared<Sprite>(); break;
    case AssetKind::AudioClip: a = std::make_shared<AudioClip>(); break;
    case AssetKind::Material: a = std::make_shared<Material>(); break;
  }
  a->name = std::string(def.name);
  instances_[index] = a;  // before reading: a sprite reads its texture through here
  readAsset(index, a.get());
  return a;
}

// ---------------------------------------------------------------------------------
// Objects

void Walker::link(int index, int parent) {
  // Appends an object to its parent's chain of children, or to the roots when parent is -1.
  // Keeping the last child makes this one step, and next then runs in file order. Adding 4 and
  // then 6 to object 3 gives it firstChild 4 and lastChild 6, with next of 4 set to 6.
  auto& objs = mut_->objects;
  if (parent < 0) {
    if (plan_.lastRoot >= 0)
      objs[static_cast<std::size_t>(plan_.lastRoot)].next = index;
    else
      mut_->firstRoot = index;
    mut_->lastRoot = index;
    return;
  }
  ObjectPlan& p = objs[static_cast<std::size_t>(parent)];
  if (p.lastChild >= 0)
    objs[static_cast<std::size_t>(p.lastChild)].next = index;
  else
    p.firstChild = index;
  p.lastChild = index;
}

// Entries that are not objects get an error and no plan index. fieldList() must skip the same
// entries, or the indices of the two passes drift apart.
void Walker::indexList(const Value& list, int parent, const Catalogue& catalogue) {
  if (!list.isArray()) {
    error(fmt::format("expected an array of objects, got {}", jsonKind(list)));
    return;
  }
  for (std::size_t i = 0; i < list.size(); ++i) {
    Path::Scope s(at_, i);
    if (!list[i].isObject()) {
      error(fmt::format("expected an object, got {}", jsonKind(list[i])));
      continue;
    }
    indexObject(list[i], parent, catalogue);
  }
}

// Adds one object with its components, then its children, depth first. For A with a child B,
// followed by C, the plan indices are A 0, B 1 and C 2. A bad value is reported and the walk goes
// on, so one check finds the further problems too.
void Walker::indexObject(const Value& o, int parent, const Catalogue& catalogue) {
  ObjectPlan p;
  p.node = &o;
  p.parent = parent;
  // The index this object gets when it is pushed below. Nothing else may add an object before
  // that, since the id table is given this number already.
  const int index = static_cast<int>(plan_.objects.size());
  const Value* components = nullptr;
  bool hasName = false;
  auto vec3 = [&](const Value& v, Vec3& out) {
    float f[3];
    if (readFloats(v, f, 3))
      out = Vec3(f[0], f[1], f[2]);
    else
      error(floatsProblem(v, 3, "[x, y, z]"));
  };
  for (const Member& itm : o.members()) {
    const std::string_view key = itm.key;
    const Value& v = (*itm.value);
    Path::Scope k(at_, key);
    if (key == "id") {
      // A ':' separates the target from a type in a reference, so "#door:Switch" would be unclear
      // if ids could contain one. A repeated id keeps pointing at the first object that used it.
      if (!v.isString() || v.str().empty() ||
          v.str().find(':') != std::string::npos) {
        error("an id must be a non-empty string without ':'");
        continue;
      }
      const std::string_view id = v.str();
      if (const int taken = mut_->ids.insert(id, index); taken >= 0) {
        const std::string first = idPointer(taken);
        if (plan_.composition) {
          const auto [file, pointer] = writtenAt(plan_.file, first);
          error(fmt::format("id '{}' is already used by the object at {} in {}", id, pointer, file));
        } else {
          error(fmt::format("id '{}' is already used by the object at {}", id, first));
        }
        continue;
      }
      const std::size_t from = idPointerText_.size();
      at_.appendTo(idPointerText_, at_.depth() - 1);  // the object's place, without "/id"
      // Earlier objects without an id leave gaps, which the resize fills with empty spans. If the
      // first id belongs to the object at "/objects/3", its span starts at 0 with size 10.
      if (idPointerAt_.size() <= static_cast<std::size_t>(index)) idPointerAt_.resize(static_cast<std::size_t>(index) + 1);
      idPointerAt_[static_cast<std::size_t>(index)] = {static_cast<std::uint32_t>(from),
                                                       static_cast<std::uint32_t>(idPointerText_.size() - from)};
    } else if (key == "name") {
      hasName = true;
      if (!v.isString() || v.str().empty()) {
        error(fmt::format("a name must be a non-empty string, got {}", jsonKind(v)));
        continue;
      }
      p.name = v.str();
      if (p.name.find('/') != std::string_view::npos)
        error("a name cannot contain '/' (paths could not reach the object)");
      else if (parent < 0 && p.name == kTemplatesRoot)
        error(fmt::format("the root name '{}' is reserved for templates", kTemplatesRoot));
    } else if (key == "tag") {
      if (!v.isString() || v.str().empty())
        error(fmt::format("a tag must be a non-empty string, got {}", jsonKind(v)));
      else
        p.tag = v.str();
    } else if (key == "layer") {
      // A layer is given by name or by number; -1 means that no valid one was found, and the
      // object then keeps its default layer.
      int layer = -1;
      if (v.isString()) {
        layer = catalogue.layers.nameToLayer(v.str());
        if (layer < 0) {
          std::vector<std::string> named;
          for (auto& l : catalogue.layers.names())
            if (!l.empty()) named.push_back(l);
          error(fmt::format("unknown layer '{}' (layers: {})", v.str(),
                            joinNames(named, [](const std::string& s) { return s; })));
        }
      } else if (readInt(v, layer) != Num::Ok || layer < 0 || layer >= kLayerCount) {
        error(fmt::format("a layer is a layer name or a number from 0 to {}", kLayerCount - 1));
        layer = -1;
      }
      if (layer >= 0) p.layer = layer;
    } else if (key == "active") {
      if (!v.isBool())
        error(fmt::format("expected true or false, got {}", jsonKind(v)));
      else
        p.active = v.asBool();
    } else if (key == "position") {
      vec3(v, p.position);
    } else if (key == "rotation") {
      vec3(v, p.rotation);
    } else if (key == "scale") {
      vec3(v, p.scale);
    } else if (key == "children") {
      if (v.isArray())
        p.children = &v;
      else
        error(fmt::format("expected an array of objects, got {}", jsonKind(v)));
    } else if (key == "components") {
      if (v.isArray())
        components = &v;
      else
        error(fmt::format("expected an array of components, got {}", jsonKind(v)));
    } else {
      error(fmt::format(
          "unknown key '{}' (an object has: id, name, tag, layer, active, position, rotation, scale, "
          "children, components)",
          key));
    }
  }
  if (!hasName) error("an object needs a name");
  // The object's components form one unbroken run, because they are added here before those of its
  // children: firstComponent 5 with componentCount 2 means components 5 and 6.
  p.firstComponent = static_cast<std::uint32_t>(plan_.components.size());
  if (components) {
    Path::Scope k(at_, "components");
    for (std::size_t i = 0; i < components->size(); ++i) {
      Path::Scope s(at_, i);
      const Value& c = (*components)[i];
      ComponentPlan cp;
      cp.node = &c;
      if (!c.isObject()) {
        error(fmt::format("expected a component {{\"type\": ...}}, got {}", jsonKind(c)));
      } else {
        const Value* type = nullptr;
        const Value* en = nullptr;
        for (const Member& m : c.members()) {
          if (m.key == "type")
            type = m.value;
          else if (m.key == "enabled")
            en = m.value;
        }
        if (!type || !type->isString()) {
          error("a component needs a \"type\" naming a component type");
        } else {
          cp.type = reg_.find(type->str());
          if (!cp.type) {
            Path::Scope tk(at_, "type");
            error(withHint(fmt::format("unknown component type '{}'", type->str()), type->str(), reg_));
          }
        }
        if (en) {
          Path::Scope ek(at_, "enabled");
          if (!en->isBool())
            error(fmt::format("expected true or false, got {}", jsonKind(*en)));
          else
            cp.enabled = en->asBool();
        }
      }
      // Added even when it was refused, with a null type if that is unknown, so that the number
      // within the run equals the index in the "components" array. fieldObject() uses that number
      // for its paths.
      mut_->components.push_back(cp);
    }
  }
  p.componentCount = static_cast<std::uint32_t>(plan_.components.size()) - p.firstComponent;
  const Value* children = p.children;
  // The object goes in before its children, so a parent has a smaller index than they do.
  // buildPlan() depends on this to find the parent already made.
  mut_->objects.push_back(p);
  link(index, parent);
  if (children) {
    Path::Scope k(at_, "children");
    indexList(*children, index, catalogue);
  }
}

void Walker::fieldList(const Value& list) {
  if (!list.isArray()) return;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (!list[i].isObject()) continue;
    Path::Scope s(at_, i);
    // The increment hands this object its index before its children take theirs, as in the index
    // pass.
    fieldObject(next_++);
  }
}

// The plan already holds what the index walk found: the components it listed (none when
// "components" is missing or not an array) and the "children" array.
void Walker::fieldObject(int index) {
  const ObjectPlan& p = plan_.objects[static_cast<std::size_t>(index)];
  if (p.componentCount > 0) {
    Path::Scope k(at_, "components");
    for (std::uint32_t i = 0; i < p.componentCount; ++i) {
      const std::uint32_t ci = p.firstComponent + i;
      const ComponentPlan& cp = plan_.components[ci];
      // The unknown type is already reported, and without it there are no field descriptions to
      // check against.
      if (!cp.type) continue;
      Path::Scope s(at_, static_cast<std::size_t>(i));
      componentFields(cp, components_ ? (*components_)[ci] : nullptr);
    }
  }
  if (p.children) {
    Path::Scope k(at_, "children");
    fieldList(*p.children);
  }
}

// Decodes the keys the file gives; fields left out keep the value the component was created with.
// self() turns the component into the address that a field's locate() takes, and without a
// component a null is passed on, so the values are checked but not written.
void Walker::componentFields(const ComponentPlan& cp, Component* c) {
  void* self = c ? cp.type->self(c) : nullptr;
  for (const Member& itm : cp.node->members()) {
    const std::string_view key = itm.key;
    if (key == "type" || key == "enabled") continue;
    Path::Scope k(at_, key);
    const FieldDesc* f = cp.type->field(key);
    if (!f) {
      error(fmt::format("unknown field '{}' of {}{} (fields: {})", key, cp.type->name,
                        hint(key, cp.type->fields, [](const FieldDesc& d) { return d.name; }),
                        joinNames(cp.type->fields, [](const FieldDesc& d) { return d.name; })));
      continue;
    }
    decode(*f->type, (*itm.value), self ? f->locate(self) : nullptr);
  }
}

// ---------------------------------------------------------------------------------
// Values

void Walker::decode(const TypeDesc& t, const Value& v, void* dst) {
  // Checks a value against its field type, reports a wrong one at the current path, and writes a
  // good one when dst is set. Records and lists come back here for their parts with the part's
  // address, or null when dst is null, so the same code serves both modes.
  switch (t.kind) {
    case FieldKind::Bool:
      if (!v.isBool())
        error(fmt::format("expected true or false, got {}", jsonKind(v)));
      else if (dst)
        *static_cast<bool*>(dst) = v.asBool();
      return;
    case FieldKind::Int: {
      int i = 0;
      switch (readInt(v, i)) {
        case Num::Ok:
          if (dst) *static_cast<int*>(dst) = i;
          break;
        case Num::Wrong: error(fmt::format("expected an integer, got {}", jsonKind(v))); break;
        case Num::Range: error("integer out of range"); break;
      }
      return;
    }
    case FieldKind::Float: {
      float f = 0.0f;
      switch (readFloat(v, f)) {
        case Num::Ok:
          if (dst) *static_cast<float*>(dst) = f;
          break;
        case Num::Wrong: error(fmt::format("expected a number, got {}", jsonKind(v))); break;
        case Num::Range: error("number out of range"); break;
      }
      return;
    }
    case FieldKind::String:
      if (!v.isString())
        error(fmt::format("expected a string, got {}", jsonKind(v)));
      else if (dst)
        *static_cast<std::string*>(dst) = v.str();
      return;
    case FieldKind::Enum: {
      // A member is written by name or by number: with three members, 0 to 2 are valid and 3 is
      // refused. What enumSet() gets is the position in enumNames.
      const auto& names = *t.enumNames;
      int value = -1;
      if (v.isString()) {
        const std::string_view s = v.str();
        for (std::size_t i = 0; i < names.size(); ++i)
          if (names[i] == s) value = static_cast<int>(i);
        if (value < 0) {
          error(fmt::format("unknown member '{}' of {}{} (members: {})", s, t.name,
                            hint(s, names, [](const std::string& n) { return n; }),
                            joinNames(names, [](const std::string& n) { return n; })));
          return;
        }
      } else if (readInt(v, value) != Num::Ok || value < 0 || static_cast<std::size_t>(value) >= names.size()) {
        error(fmt::format("expected a member of {} ({}) or its number from 0 to {}", t.name,
                          joinNames(names, [](const std::string& n) { return n; }),
                          static_cast<int>(names.size()) - 1));
        return;
      }
      if (dst) t.enumSet(dst, value);
      return;
    }
    case FieldKind::Vector2:
    case FieldKind::Vector3: {
      const std::size_t n = t.kind == FieldKind::Vector2 ? 2 : 3;
      float f[3] = {0.0f, 0.0f, 0.0f};
      if (!readFloats(v, f, n)) {
        error(floatsProblem(v, n, n == 2 ? "[x, y]" : "[x, y, z]"));
        return;
      }
      if (dst && n == 2) *static_cast<Vec2*>(dst) = Vec2(f[0], f[1]);
      if (dst && n == 3) *static_cast<Vec3*>(dst) = Vec3(f[0], f[1], f[2]);
      return;
    }
    case FieldKind::Colour: {
      Color c;
      if (!readColour(v, c))
        error(fmt::format("expected {}, got {}", kColourForm, jsonKind(v)));
      else if (dst)
        *static_cast<Color*>(dst) = c;
      return;
    }
    case FieldKind::ObjectRef:
    case FieldKind::ComponentRef:
      refField(t, v, dst);
      return;
    case FieldKind::AssetRef: {
      int index = -1;
      // A written null passes with index -1 and assigns null to the field.
      if (assetName(v, t.assetKind, index) && dst)
        t.assetAssign(dst, index >= 0 ? assetInstance(static_cast<std::size_t>(index)) : nullptr);
      return;
    }
    case FieldKind::Record: {
      if (!v.isObject()) {
        error(fmt::format("expected an object ({}), got {}", t.name, jsonKind(v)));
        return;
      }
      for (const Member& itm : v.members()) {
        Path::Scope k(at_, itm.key);
        const FieldDesc* f = t.field(itm.key);
        if (!f) {
          error(fmt::format("unknown field '{}' of {}{} (fields: {})", itm.key, t.name,
                            hint(itm.key, t.fields, [](const FieldDesc& d) { return d.name; }),
                            joinNames(t.fields, [](const FieldDesc& d) { return d.name; })));
          continue;
        }
        decode(*f->type, (*itm.value), dst ? f->locate(dst) : nullptr);
      }
      return;
    }
    case FieldKind::List: {
      if (!v.isArray()) {
        error(fmt::format("expected an array ({}), got {}", t.name, jsonKind(v)));
        return;
      }
      // Sized in one go before the elements are decoded. An element may put its own address into
      // pending_, and growing the list bit by bit could leave that address dangling.
      if (dst) t.listResize(dst, v.size());
      for (std::size_t i = 0; i < v.size(); ++i) {
        Path::Scope s(at_, i);
        decode(*t.element, v[i], dst ? t.listAt(dst, i) : nullptr);
      }
      return;
    }
    case FieldKind::Binding:
      decodeEvent(v, static_cast<Event*>(dst));
      return;
  }
}

// Turns a reference text into a plan index, or reports what is wrong and returns nullopt.
// "#door:Switch" splits at the last ':' into the type Switch and the id door; "Hall/Door" has no
// '#' and goes to resolvePath(). Whether the object holds the named type is left to the caller.
std::optional<RefTarget> Walker::ref(const Value& v) {
  RefTarget r;
  if (v.isNull()) {
    r.none = true;
    return r;
  }
  if (!v.isString()) {
    error(fmt::format("expected {}, got {}", kRefForm, jsonKind(v)));
    return std::nullopt;
  }
  std::string_view s = v.str();
  if (s.empty()) {
    error("an empty reference (write null for none)");
    return std::nullopt;
  }
  if (const std::size_t colon = s.rfind(':'); colon != std::string_view::npos) {
    const std::string_view typeName = s.substr(colon + 1);
    r.named = reg_.find(typeName);
    if (!r.named) {
      error(withHint(fmt::format("unknown component type '{}' in reference '{}'", typeName, s), typeName, reg_));
      return std::nullopt;
    }
    s = s.substr(0, colon);
  }
  if (!s.empty() && s.front() == '#') {
    r.object = plan_.ids.find(s.substr(1));
    if (r.object < 0) {
      error(fmt::format("no object with id '{}' in this file", s.substr(1)));
      return std::nullopt;
    }
  } else {
    int count = 0;
    r.object = resolvePath(s, count);
    if (count == 0) {
      error(fmt::format("no object at path '{}' in this file", s));
      return std::nullopt;
    }
    if (count > 1) {
      error(fmt::format("path '{}' is ambiguous: {} objects match (give one an id)", s, count));
      return std::nullopt;
    }
  }
  // A written null returned earlier and is not counted, because a build queues nothing for it.
  if (checking()) ++mut_->resolvedRefs;
  return r;
}

// Follows the parts of a path down from the roots and keeps each object that matches so far, so
// that doubles are counted. With two roots named A of which one has a child B, "A" gives count 2
// but "A/B" gives 1. Returns the first match, or -1 with count 0.
int Walker::resolvePath(std::string_view path, int& count) const {
  std::vector<int> current;
  for (int i = plan_.firstRoot; i >= 0; i = plan_.objects[static_cast<std::size_t>(i)].next) current.push_back(i);
  bool first = true;
  std::vector<int> matched;
  while (true) {
    const std::size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // Empty parts are passed over, so "/A//B/" means the same as "A/B".
    if (!part.empty()) {
      matched.clear();
      for (int candidate : current) {
        if (first) {
          if (plan_.objects[static_cast<std::size_t>(candidate)].name == part) matched.push_back(candidate);
          continue;
        }
        for (int c = plan_.objects[static_cast<std::size_t>(candidate)].firstChild; c >= 0;
             c = plan_.objects[static_cast<std::size_t>(c)].next)
          if (plan_.objects[static_cast<std::size_t>(c)].name == part) matched.push_back(c);
      }
      current.swap(matched);
      first = false;
    }
    if (slash == std::string_view::npos) break;
  }
  if (first) current.clear();  // nothing but slashes
  count = static_cast<int>(current.size());
  return current.empty() ? -1 : current.front();
}

// Makes a default component of the type on first request and keeps it for the rest of the walk.
// The map owns it, so the pointer is valid as long as the walker.
const Component* Walker::sample(const ComponentType* type) {
  auto& s = samples_[type];
  if (!s) s = type->create();
  return s.get();
}

void Walker::refField(const TypeDesc& t, const Value& v, void* dst) {
  auto r = ref(v);
  if (!r) return;
  if (r->none) {
    if (dst) t.refAssign(dst, nullptr);
    return;
  }
  // The target is examined in a check alone. A build trusts the result: resolvePending() takes the
  // first component that fits, and this is where a second one is refused.
  if (checking()) {
    const ObjectPlan& target = plan_.objects[static_cast<std::size_t>(r->object)];
    // named counts the components of the type after ':', fitting those the field can hold as well.
    // If an object has two components that fit, plain "#door" gives fitting 2 and is refused,
    // while "#door:Switch" passes when just one of the two is a Switch.
    int named = 0, fitting = 0;
    for (std::uint32_t i = 0; i < target.componentCount; ++i) {
      const ComponentType* have = plan_.components[target.firstComponent + i].type;
      if (!have) continue;
      const bool isNamed = r->named && isA(have, r->named);
      named += isNamed ? 1 : 0;
      if (t.kind == FieldKind::ComponentRef && (!r->named || isNamed) && fits(t, have)) ++fitting;
    }
    const std::string_view text = v.str();
    // This holds for object fields too: "#door:Switch" asks for a Switch on the object even when
    // the field stores just the object.
    if (r->named && named == 0) {
      error(fmt::format("'{}' has no {} component", text, r->named->name));
      return;
    }
    if (t.kind == FieldKind::ComponentRef) {
      if (fitting == 0) {
        if (r->named)
          error(fmt::format("{} does not fit this field, which holds a {}", r->named->name, fieldTypeName(t)));
        else
          error(fmt::format("'{}' has no {} component", text, fieldTypeName(t)));
        return;
      }
      if (fitting > 1) {
        error(fmt::format("'{}' is ambiguous: the object has {} components that fit (name one with ':Type')",
                          text, fitting));
        return;
      }
    }
  }
  if (dst) pending_.push_back(Pending{Pending::Kind::Field, dst, &t, r->object, r->named});
}

// An event is a list of targets made of an object, a component type, an operation and perhaps an
// argument. A faulty entry is reported and passed over, so the ones after it are still checked.
void Walker::decodeEvent(const Value& v, Event* dst) {
  if (!v.isArray()) {
    error(fmt::format("expected an array of event targets, got {}", jsonKind(v)));
    return;
  }
  if (dst) {
    // Targets the component was created with are dropped. The list then gets its final size before
    // the loop, so that the addresses queued below stay valid.
    dst->targets.clear();
    dst->targets.resize(v.size());
  }
  for (std::size_t i = 0; i < v.size(); ++i) {
    Path::Scope s(at_, i);
    const Value& e = v[i];
    if (!e.isObject()) {
      error(fmt::format("expected {{\"target\": ..., \"type\": ..., \"op\": ...}}, got {}", jsonKind(e)));
      continue;
    }
    EventTarget* out = dst ? &dst->targets[i] : nullptr;
    const Value* target = nullptr;
    const Value* type = nullptr;
    const Value* op = nullptr;
    const Value* arg = nullptr;
    for (const Member& itm : e.members()) {
      if (itm.key == "target")
        target = itm.value;
      else if (itm.key == "type")
        type = itm.value;
      else if (itm.key == "op")
        op = itm.value;
      else if (itm.key == "arg")
        arg = itm.value;
      else {
        Path::Scope k(at_, itm.key);
        error(fmt::format("unknown key '{}' (an event target has: target, type, op, arg)", itm.key));
      }
    }
    if (!target || !op || (!type && !(target->isString() && target->str().find(':') !=
                                                                  std::string::npos))) {
      error("an event target needs \"target\", \"type\" and \"op\"");
      continue;
    }
    // The block closes the "target" path before "type" is read. A null target is turned into no
    // target here, but the type is still checked before the entry is given up further down.
    std::optional<RefTarget> r;
    {
      Path::Scope k(at_, "target");
      r = ref(*target);
      if (r && r->none) {
        error("an event target needs an object, not null");
        r.reset();
      }
    }
    const ComponentType* ct = r ? r->named : nullptr;
    if (type) {
      Path::Scope k(at_, "type");
      if (!type->isString()) {
        error(fmt::format("expected a component type name, got {}", jsonKind(*type)));
        continue;
      }
      const ComponentType* named = reg_.find(type->str());
      if (!named) {
        error(withHint(fmt::format("unknown component type '{}'", type->str()), type->str(), reg_));
        continue;
      }
      if (ct && ct != named) {
        error(fmt::format("the target names {} but the type is {}", ct->name, named->name));
        continue;
      }
      ct = named;
    }
    if (!r || !ct) continue;
    if (checking()) {
      const ObjectPlan& t = plan_.objects[static_cast<std::size_t>(r->object)];
      int found = 0;
      for (std::uint32_t c = 0; c < t.componentCount; ++c) {
        const ComponentType* have = plan_.components[t.firstComponent + c].type;
        if (have && isA(have, ct)) ++found;
      }
      // Exactly one component has to answer to the type; with two it would be open which of them
      // the operation is meant for.
      if (found != 1) {
        Path::Scope k(at_, "target");
        if (found == 0)
          error(fmt::format("'{}' has no {} component", target->str(), ct->name));
        else
          error(fmt::format("'{}' is ambiguous: the object has {} {} components",
                            target->str(), found, ct->name));
        continue;
      }
    }
    const OpDesc* opd = nullptr;
    {
      Path::Scope k(at_, "op");
      if (!op->isString()) {
        error(fmt::format("expected an operation name, got {}", jsonKind(*op)));
        continue;
      }
      opd = ct->op(op->str());
      if (!opd) {
        error(fmt::format("unknown operation '{}' of {}{} (operations: {})", op->str(), ct->name,
                          hint(op->str(), ct->ops, [](const OpDesc& d) { return d.name; }),
                          joinNames(ct->ops, [](const OpDesc& d) { return d.name; })));
        continue;
      }
      // An operation can be known by name and still have no function to call. It is refused here,
      // in the check, and not when the event fires.
      if (!opd->call) {
        error(fmt::format("{} cannot be called from a scene event", opd->name));
        continue;
      }
    }
    bool dynamic = false;
    bool ok = true;
    {
      // A missing argument is reported at the call, which has a line.
      std::optional<Path::Scope> k;
      if (arg) k.emplace(at_, "arg");
      const bool twoArguments = opd->arg2 != ArgKind::None;
      if (arg && arg->isString() && arg->str() == "$value") {
        // "$value" passes on the value the event itself carries, which fits an operation with a
        // single boolean or number. The text is reserved: an operation that takes a string cannot
        // be given "$value".
        dynamic = true;
        if (twoArguments || (opd->arg != ArgKind::Bool && opd->arg != ArgKind::Float)) {
          error(fmt::format("'$value' passes the event's own boolean or number, but {} takes {}", opd->name,
                            argKindName(opd->arg)));
          ok = false;
        }
        if (out) {
          out->arg = Arg();
          out->arg.kind = opd->arg;
        }
      } else {
        ok = decodeArg(*opd, twoArguments ? ArgKind::Several : opd->arg, arg, out ? &out->arg : nullptr);
      }
    }
    if (!ok || !out) continue;
    out->type = ct;
    out->op = opd;
    out->dynamic = dynamic;
    pending_.push_back(Pending{Pending::Kind::Object, &out->object, nullptr, r->object, nullptr});
  }
}

bool Walker::decodeArg(const OpDesc& op, ArgKind kind, const Value* arg, Arg* dst) {
  // A missing argument and a written null count alike, except for Object, where null means "no
  // object" and a missing argument is an error.
  const bool absent = !arg || arg->isNull();
  const std::string got = arg ? jsonKind(*arg) : std::string("nothing");
  auto wrong = [&](const char* wanted) {
    error(fmt::format("{} takes {}, got {}", op.name, wanted, got));
    return false;
  };
  Arg a;
  switch (kind) {
    case ArgKind::None:
      if (!absent) {
        error(fmt::format("{} takes no argument", op.name));
        return false;
      }
      break;
    case ArgKind::Bool:
      if (absent || !arg->isBool()) return wrong("a boolean");
      a = Arg::ofBool(arg->asBool());
      break;
    case ArgKind::Int: {
      int n = 0;
      if (op.enumNames && op.arg == ArgKind::Int) {
        if (!enumArg(op, arg, n)) return false;
      } else if (absent || readInt(*arg, n) != Num::Ok) {
        return wrong("an integer");
      }
      a = Arg::ofInt(n);
      break;
    }
    case ArgKind::Float: {
      float f = 0.0f;
      if (absent || readFloat(*arg, f) != Num::Ok) return wrong("a number");
      a = Arg::ofFloat(f);
      break;
    }
    case ArgKind::String:
      if (absent || !arg->isString()) return wrong("a string");
      a = Arg::ofString(std::string(arg->str()));
      break;
    case ArgKind::Object: {
      if (!arg) {
        error(fmt::format("{} takes an object reference (or null), got nothing", op.name));
        return false;
      }
      auto argRef = ref(*arg);
      if (!argRef) return false;
      // Written and returned here, not through the local at the end: the pending entry keeps the
      // address of dst->object, so that has to be its final place.
      if (dst) {
        *dst = Arg::ofObject(nullptr);
        if (!argRef->none)
          pending_.push_back(Pending{Pending::Kind::Object, &dst->object, nullptr, argRef->object, nullptr});
      }
      return true;
    }
    case ArgKind::Vector3:
    case ArgKind::Rotation: {
      // Both kinds are written as three numbers; for a rotation they are degrees, and
      // math::euler() converts them before they are stored.
      float f[3] = {0.0f, 0.0f, 0.0f};
      if (absent || !readFloats(*arg, f, 3))
        return wrong(kind == ArgKind::Vector3 ? "a vector [x, y, z]" : "a rotation [x, y, z] in degrees");
      a = kind == ArgKind::Vector3 ? Arg::ofVector3(Vec3(f[0], f[1], f[2]))
                                   : Arg::ofRotation(math::euler(f[0], f[1], f[2]));
      break;
    }
    case ArgKind::Several: {
      const std::size_t n = op.several.size();
      if (absent || !arg->isArray() || arg->size() != n) {
        const std::string kinds = joinNames(op.several, [](ArgKind k) { return std::string(argKindName(k)); });
        error(fmt::format("{} takes {} arguments, written as a list [...] of {}, got {}", op.name, n, kinds,
                          arg && arg->isArray() ? fmt::format("a list of {}", arg->size()) : got));
        return false;
      }
      // Built in place: object arguments resolve later into these very slots.
      if (dst) *dst = Arg::ofSeveral(std::vector<Arg>(n));
      bool ok = true;
      for (std::size_t i = 0; i < n; ++i) {
        Path::Scope at(at_, i);
        // The call stands before "&& ok", so it runs for each element even after a failure and the
        // further mistakes are reported too.
        ok = decodeArg(op, op.several[i], &(*arg)[i], dst ? &dst->several[i] : nullptr) && ok;
      }
      // Returns past the assignment below, which would replace the slots just filled with an empty
      // Arg.
      return ok;
    }
  }
  if (dst) *dst = std::move(a);
  return true;
}

// Accepts a member's name or its number. The result in out counts just when this returns true, as
// readInt() may have stored a number that is no member.
bool Walker::enumArg(const OpDesc& op, const Value* arg, int& out) {
  const auto& names = *op.enumNames;
  const std::string members = joinNames(names, [](const std::string& n) { return n; });
  if (arg && arg->isString()) {
    for (std::size_t i = 0; i < names.size(); ++i)
      if (names[i] == arg->str()) {
        out = static_cast<int>(i);
        return true;
      }
    error(fmt::format("unknown member '{}' of {}{} (members: {})", arg->str(), op.enumType,
                      hint(arg->str(), names, [](const std::string& n) { return n; }), members));
    return false;
  }
  const Num num = arg ? readInt(*arg, out) : Num::Wrong;
  if (num == Num::Ok && out >= 0 && static_cast<std::size_t>(out) < names.size()) return true;
  // A number that is no member, such as -1, gets a message that shows the number. As num is not
  // Wrong, arg is not null and has one of the three number kinds told apart below.
  if (num != Num::Wrong) {
    error(fmt::format("{} is not a member of {} (members: {}; or their numbers 0 to {})",
                      arg->kind() == Value::Kind::Float ? fmt::format("{}", arg->asDouble())
                      : arg->kind() == Value::Kind::Unsigned ? std::to_string(arg->asUnsigned())
                                                             : std::to_string(arg->asInt()),
                      op.enumType, members, static_cast<int>(names.size()) - 1));
    return false;
  }
  error(fmt::format("{} takes a member of {} ({}), got {}", op.name, op.enumType, members,
                    arg ? jsonKind(*arg) : "nothing"));
  return false;
}

// Last step of a build: turns plan indices into the objects made for them and stores these at the
// queued addresses. The lookup goes through objects_, which buildPlan() filled by plan index.
void Walker::resolvePending() {
  for (const Pending& p : pending_) {
    GameObject* o = p.object >= 0 ? (*objects_)[static_cast<std::size_t>(p.object)] : nullptr;
    if (p.kind == Pending::Kind::Object) {
      *static_cast<Ref<GameObject>*>(p.dst) = Ref<GameObject>(o);
      continue;
    }
    if (p.type->kind == FieldKind::ObjectRef || !o) {
      p.type->refAssign(p.dst, o);
      continue;
    }
    Component* pick = nullptr;
    for (auto& c : o->components()) {
      // The same two conditions the check counted: the type named in the text, if there is one,
      // and what the field can hold.
      if ((!p.named || p.named->isInstance(c.get())) && p.type->refAccepts(c.get())) {
        pick = c.get();
        break;
      }
    }
    p.type->refSet(p.dst, pick);
  }
  pending_.clear();
}

// Holds the plan by shared ownership and reads it as const, so one build object can build the same
// scene many times. The registry is held by reference and must outlive it.
class ContentBuild final : public SceneBuild {
 public:
  ContentBuild(std::shared_ptr<const ScenePlan> plan, const Registry& registry)
      : plan_(std::move(plan)), registry_(registry) {}

  void build(World& world) override { buildPlan(world, *plan_, registry_, nullptr); }

 private:
  std::shared_ptr<const ScenePlan> plan_;
  const Registry& registry_;
};

// Findings come out in the order a designer reads the files: files in the order they
// were first reported, each file's problems by line and column.
void sortFindings(std::vector<Finding>& findings, const ScenePlan& plan) {
  // Recorded before the sort, which would lose the order of first report. It is made from the
  // findings themselves, so rank() finds the file of each one.
  std::vector<std::string> fileOrder;
  for (const Finding& f : findings)
    if (std::find(fileOrder.begin(), fileOrder.end(), f.file) == fileOrder.end()) fileOrder.push_back(f.file);
  for (const auto& pf : plan.files)
    if (pf->doc) placeFindings(findings, 0, pf->file, pf->doc->root());
  auto rank = [&](const Finding& f) {
    return static_cast<std::size_t>(std::find(fileOrder.begin(), fileOrder.end(), f.file) - fileOrder.begin());
  };
  std::stable_sort(findings.begin(), findings.end(), [&](const Finding& a, const Finding& b) {
    const std::size_t ra = rank(a), rb = rank(b);
    if (ra != rb) return ra < rb;
    return std::make_pair(a.line, a.column) < std::make_pair(b.line, b.column);
  });
}

// The check walks the composed document of a scene that extends another; its findings
// (and the places of the assets it defines) move to where the values were written.
void placeInFiles(std::vector<Finding>& findings, std::size_t from, ScenePlan& plan) {
  const Composition& c = *plan.composition;
  // Starts at the walk's first finding; those before it come from parsing and from compose(), not
  // from a walk over the composed document.
  for (std::size_t i = from; i < findings.size(); ++i) {
    Finding& f = findings[i];
    // Asset files are not part of the composition, so their findings are right already. One that
    // has a line was placed before and is left alone too.
    if (f.file != plan.file || f.line > 0) continue;
    Composition::Origin o = c.origin(f.path);
    f.file = std::move(o.file);
    f.path = std::move(o.pointer);
  }
  // The assets move as well, because readAsset() takes its file and path from them in a later
  // build.
  for (AssetDef& def : plan.assets) {
    if (def.file != plan.file) continue;
    Composition::Origin o = c.origin(def.pointer);
    def.file = std::move(o.file);
    def.pointer = std::move(o.pointer);
  }
}

}  // namespace

// Starts from the file's own parse errors and goes on if there is a document. The plan is null
// without a document and set in the other cases, even when there are errors, so callers must look
// at the findings before they build.
CheckResult checkScene(const std::shared_ptr<const ParsedFile>& scene, const FileSource& files,
                       const Registry& registry, const Catalogue& catalogue) {
  CheckResult res;
  res.findings = scene->errors;
  if (!scene->doc) return res;
  auto plan = std::make_shared<ScenePlan>();
  plan->file = scene->file;
  plan->files.push_back(scene);
  plan->doc = &scene->doc->root();
  bool failed = false;
  plan->composition = compose(scene, files, res.findings, plan->files, failed);
  if (failed) {
    sortFindings(res.findings, *plan);
    res.plan = std::move(plan);
    return res;
  }
  // The composed document takes the place of the file's own root. The plan owns the composition,
  // which keeps the new values alive as long as the nodes that point to them.
  if (plan->composition) plan->doc = &plan->composition->root();
  const std::size_t walked = res.findings.size();
  Walker w(registry, *plan, plan.get(), &res.findings);
  w.check(files, catalogue);
  // This comes before sorting, because moving a finding changes the file it is grouped under and
  // the path by which it is placed.
  if (plan->composition) placeInFiles(res.findings, walked, *plan);
  sortFindings(res.findings, *plan);
  res.plan = std::move(plan);
  return res;
}

void buildPlan(World& world, const ScenePlan& p, const Registry& registry, BuiltPlan* made) {
  // Creates the objects and components first and writes the fields afterwards, so a reference can
  // point forward as well as back. The plan has to be free of errors: a component of unknown type
  // would bring a null cp.type to the create() call below.
  std::vector<GameObject*> objects(p.objects.size(), nullptr);
  std::vector<Component*> components(p.components.size(), nullptr);
  for (std::size_t i = 0; i < p.objects.size(); ++i) {
    const ObjectPlan& op = p.objects[i];
    // A parent has a smaller index than its children, so it has been made by now.
    GameObject* parent = op.parent >= 0 ? objects[static_cast<std::size_t>(op.parent)] : nullptr;
    GameObject* o = world.createObject(std::string(op.name), parent);
    objects[i] = o;
    if (op.tag != "Untagged") o->setTag(std::string(op.tag));
    o->setLayer(op.layer);
    Transform& t = o->transform();
    t.setLocalPosition(op.position);
    if (op.rotation != Vec3(0.0f)) t.setLocalRotation(math::euler(op.rotation));
    t.setLocalScale(op.scale);
    // Before children and components exist, so nothing below it ever counts as active.
    if (!op.active) o->setActive(false);
    for (std::uint32_t c = 0; c < op.componentCount; ++c) {
      const ComponentPlan& cp = p.components[op.firstComponent + c];
      Component* added = o->addComponent(cp.type->create());
      if (!cp.enabled) added->setEnabled(false);
      // Stored by plan index, the number by which fieldObject() looks the component up.
      components[op.firstComponent + c] = added;
    }
  }
  // The two nulls select building: there is no plan to change and no list of findings.
  Walker w(registry, p, nullptr, nullptr);
  w.build(objects, components);
  if (made) {
    made->objects = std::move(objects);
    made->components = std::move(components);
  }
}

std::unique_ptr<SceneBuild> makeBuild(std::shared_ptr<const ScenePlan> plan, const Registry& registry) {
  return std::make_unique<ContentBuild>(std::move(plan), registry);
}

}  // namespace platform::content
