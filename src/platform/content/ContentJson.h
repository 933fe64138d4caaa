#pragma once
// Private to content/: the reader of content files (JSON with comments) shared by the
// catalogue, scene and asset readers. Only .cpp files of this folder include it, and the
// content benchmark, whose bare baseline parses with it.
//
// A small purpose-built reader rather than a general JSON library: a load is mostly
// reading text, so the document lives in one arena with strings viewing the text,
// every value knows its line and column for findings, parsing never recurses (nesting
// deeper than kMaxDepth is refused where it happens), and a key given twice in one
// object is an error instead of silently losing one of the values.

#include "platform/content/Finding.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::content {

inline constexpr int kMaxDepth = 200;

class Value;
class Composer;

struct Member {
  std::string_view key;  // empty for array elements
  const Value* value = nullptr;
};

class Value {
 public:
  enum class Kind : std::uint8_t { Null, Bool, Integer, Unsigned, Float, String, Array, Object };

  Kind kind() const { return kind_; }
  bool isNull() const { return kind_ == Kind::Null; }
  bool isBool() const { return kind_ == Kind::Bool; }
  bool isString() const { return kind_ == Kind::String; }
  bool isArray() const { return kind_ == Kind::Array; }
  bool isObject() const { return kind_ == Kind::Object; }
  bool isInteger() const { return kind_ == Kind::Integer || kind_ == Kind::Unsigned; }
  bool isNumber() const { return isInteger() || kind_ == Kind::Float; }

  bool asBool() const { return kind_ == Kind::Bool && u_.b; }
  std::int64_t asInt() const { return kind_ == Kind::Integer ? u_.i : 0; }      // Integer: negative or small
  std::uint64_t asUnsigned() const { return kind_ == Kind::Unsigned ? u_.u : 0; }  // above int64
  double asDouble() const;  // any number
  std::string_view str() const { return kind_ == Kind::String ? std::string_view(u_.s, n_) : std::string_view{}; }

  // Elements of an array or members of an object, in file order.
  std::span<const Member> members() const {
    return isArray() || isObject() ? std::span<const Member>(u_.m, n_) : std::span<const Member>{};
  }
  std::size_t size() const { return members().size(); }
  const Value& operator[](std::size_t i) const { return *members()[i].value; }
  const Value* find(std::string_view key) const;  // nullptr when absent or not an object
  bool contains(std::string_view key) const { return find(key) != nullptr; }

  std::uint32_t line() const { return line_; }
  std::uint32_t column() const { return column_; }

 private:
  friend class Parser;
  friend class Composer;  // builds the merged objects and lists of a scene that extends another
  // 24 bytes: a scene has tens of values per object, and a load walks them all three
  // times. Sizes fit 32 bits because a content file is below 4 GiB (parseJson refuses more).
  union Payload {
    bool b;
    std::int64_t i;
    std::uint64_t u;
    double d;
    const char* s;    // String: n_ bytes
    const Member* m;  // Array, Object: n_ members
  } u_{};
  std::uint32_t line_ = 0;
  std::uint32_t column_ = 0;
  std::uint32_t n_ = 0;
  Kind kind_ = Kind::Null;
};

// A parsed document: its values, and the text their strings view.
class Document {
 public:
  Document();
  ~Document();
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;
  const Value& root() const { return *root_; }

 private:
  friend class Parser;
  std::string text_;  // escapes are decoded in place, so strings can view it
  std::vector<std::unique_ptr<std::byte[]>> chunks_;
  std::size_t used_ = 0;
  std::size_t capacity_ = 0;
  const Value* root_ = nullptr;
  void* allocate(std::size_t bytes, std::size_t align);
};

struct ParsedFile {
  std::string file;                     // relative to the content folder
  std::shared_ptr<const Document> doc;  // null when the text is not valid JSON
  std::vector<Finding> errors;          // malformed text, nesting too deep, duplicate keys
};

ParsedFile parseJson(std::string_view text, std::string file);
// The same for text the document may keep as it is (a file just read), without a copy.
ParsedFile parseJsonOwned(std::string&& text, std::string file);

std::optional<std::string> readFile(const std::filesystem::path& path);

// A path written in content: relative, '/'-separated, no "..", so it cannot leave the
// content folder.
bool isSafeContentPath(std::string_view path);

const char* jsonKind(const Value& v);

// The value a JSON pointer names, or nullptr.
const Value* valueAt(const Value& root, std::string_view pointer);

// Gives the findings about `file` from index `from` on the line and column of the value
// their path names.
void placeFindings(std::vector<Finding>& findings, std::size_t from, const std::string& file, const Value& root);

// Builds JSON pointers while walking ("/objects/3/components/0/speed").
class Pointer {
 public:
  class Scope {
   public:
    Scope(Pointer& p, std::string_view key) : p_(p), size_(p.s_.size()) {
      if (!p.off_) p.appendKey(key);
    }
    Scope(Pointer& p, std::size_t index) : p_(p), size_(p.s_.size()) {
      if (!p.off_) p.appendIndex(index);
    }
    ~Scope() { p_.s_.resize(size_); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    Pointer& p_;
    std::size_t size_;
  };
  const std::string& str() const { return s_; }
  void set(std::string s) { s_ = std::move(s); }
  // A walk that cannot report anything (building a checked scene) skips the bookkeeping.
  void disable() { off_ = true; }
  void appendKey(std::string_view key);
  void appendIndex(std::size_t index);

 private:
  std::string s_;
  bool off_ = false;
};

// Parsed files by path; reused while modification time and size are unchanged.
class FileCache {
 public:
  // Reads and parses `file` (relative to contentDir). nullopt when it cannot be read.
  std::optional<std::shared_ptr<const ParsedFile>> get(const std::filesystem::path& contentDir,
                                                       const std::string& file);
  void clear() { entries_.clear(); }

 private:
  struct Entry {
    std::filesystem::file_time_type time;
    std::uintmax_t size = 0;
    std::shared_ptr<const ParsedFile> parsed;
  };
  std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace platform::content
