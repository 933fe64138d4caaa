#pragma once
// Private to content/: JSON reading shared by the catalogue, scene and asset readers.
// Only .cpp files of this folder include it; the JSON library stays out of every header
// that game code sees.

#include "platform/content/Finding.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::content {

// Keeps keys in file order, so findings come out in the order a designer reads them.
using Json = nlohmann::ordered_json;

// Deeper input is refused before parsing: every walk over the document recurses.
inline constexpr int kMaxDepth = 200;

struct ParsedFile {
  std::string file;                // relative to the content folder
  std::shared_ptr<const Json> doc; // null when the text is not valid JSON
  std::vector<Finding> errors;     // malformed text, duplicate keys, too deep
};

// Comments are allowed. Duplicate keys are errors (one of the two values would be lost).
ParsedFile parseJson(std::string_view text, std::string file);

std::optional<std::string> readFile(const std::filesystem::path& path);

// A path written in content: relative, '/'-separated, no "..", so it cannot leave the
// content folder.
bool isSafeContentPath(std::string_view path);

const char* jsonKind(const Json& v);

// Builds JSON pointers while walking ("/objects/3/components/0/speed").
class Pointer {
 public:
  class Scope {
   public:
    Scope(Pointer& p, std::string_view key) : p_(p), size_(p.s_.size()) { p.appendKey(key); }
    Scope(Pointer& p, std::size_t index) : p_(p), size_(p.s_.size()) { p.appendIndex(index); }
    ~Scope() { p_.s_.resize(size_); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    Pointer& p_;
    std::size_t size_;
  };
  const std::string& str() const { return s_; }
  void set(std::string s) { s_ = std::move(s); }
  void appendKey(std::string_view key);
  void appendIndex(std::size_t index);

 private:
  std::string s_;
};

// Parsed files by absolute path; reused while modification time and size are unchanged.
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
