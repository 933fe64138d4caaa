#include "platform/content/ContentJson.h"

#include <fmt/core.h>

#include <charconv>
#include <deque>
#include <fstream>
#include <sstream>
#include <system_error>

namespace platform::content {

namespace {

struct TextPos {
  std::size_t line = 1;
  std::size_t column = 1;
};

TextPos positionOf(std::string_view text, std::size_t offset) {
  TextPos p;
  for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++p.line;
      p.column = 1;
    } else {
      ++p.column;
    }
  }
  return p;
}

// Finds where the nesting first goes past kMaxDepth, skipping strings and comments so
// brackets inside them do not count. The parser itself would build the whole tree first.
std::optional<std::size_t> tooDeepAt(std::string_view t) {
  int depth = 0;
  const std::size_t n = t.size();
  for (std::size_t i = 0; i < n; ++i) {
    const char c = t[i];
    if (c == '"') {
      for (++i; i < n && t[i] != '"'; ++i)
        if (t[i] == '\\') ++i;
    } else if (c == '/' && i + 1 < n && t[i + 1] == '/') {
      while (i < n && t[i] != '\n') ++i;
    } else if (c == '/' && i + 1 < n && t[i + 1] == '*') {
      i += 2;
      while (i + 1 < n && !(t[i] == '*' && t[i + 1] == '/')) ++i;
      ++i;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxDepth) return i;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return std::nullopt;
}

// Reads "... at line 3, column 7: reason" from the library's message.
bool splitParseMessage(const std::string& what, std::size_t& line, std::size_t& column,
                       std::string& reason) {
  const std::size_t at = what.find(" at line ");
  if (at == std::string::npos) return false;
  const char* p = what.data() + at + 9;
  const char* end = what.data() + what.size();
  auto r1 = std::from_chars(p, end, line);
  if (r1.ec != std::errc() || std::string_view(r1.ptr, static_cast<std::size_t>(end - r1.ptr)).rfind(", column ", 0) != 0)
    return false;
  auto r2 = std::from_chars(r1.ptr + 9, end, column);
  if (r2.ec != std::errc()) return false;
  std::string_view rest(r2.ptr, static_cast<std::size_t>(end - r2.ptr));
  if (rest.rfind(": ", 0) == 0) rest.remove_prefix(2);
  reason = std::string(rest);
  return true;
}

// Builds the document from parser events so that a key given twice in one object is
// reported instead of silently dropping one of the values.
class DomBuilder {
 public:
  using number_integer_t = Json::number_integer_t;
  using number_unsigned_t = Json::number_unsigned_t;
  using number_float_t = Json::number_float_t;
  using string_t = Json::string_t;
  using binary_t = Json::binary_t;

  DomBuilder(Json& root, ParsedFile& out, std::string_view text) : root_(root), out_(out), text_(text) {}

  bool null() { return put(Json(nullptr)); }
  bool boolean(bool v) { return put(Json(v)); }
  bool number_integer(number_integer_t v) { return put(Json(v)); }
  bool number_unsigned(number_unsigned_t v) { return put(Json(v)); }
  bool number_float(number_float_t v, const string_t&) { return put(Json(v)); }
  bool string(string_t& v) { return put(Json(std::move(v))); }
  bool binary(binary_t&) { return put(Json(nullptr)); }
  bool start_object(std::size_t) { return open(Json::object()); }
  bool start_array(std::size_t) { return open(Json::array()); }
  bool end_object() { return close(); }
  bool end_array() { return close(); }

  bool key(string_t& k) {
    Frame& f = frames_.back();
    auto [it, fresh] = f.node->get_ref<Json::object_t&>().emplace(k, nullptr);
    if (fresh) {
      pending_ = &it->second;
    } else {
      out_.errors.push_back(Finding{Finding::Severity::Error, out_.file, pointerWith(k),
                                    fmt::format("key '{}' is given twice in one object", k)});
      discards_.emplace_back();
      pending_ = &discards_.back();
    }
    pendingKey_ = std::move(k);
    return true;
  }

  bool parse_error(std::size_t position, const std::string& /*lastToken*/,
                   const nlohmann::detail::exception& ex) {
    std::size_t line = 0, column = 0;
    std::string reason;
    if (!splitParseMessage(ex.what(), line, column, reason)) {
      const TextPos p = positionOf(text_, position > 0 ? position - 1 : 0);
      line = p.line;
      column = p.column;
      reason = ex.what();
    }
    out_.errors.push_back(Finding{Finding::Severity::Error, out_.file, "",
                                  fmt::format("malformed JSON at line {}, column {}: {}", line, column, reason)});
    failed_ = true;
    return false;
  }

  bool failed() const { return failed_; }

 private:
  struct Frame {
    Json* node;
    std::string token;  // how the parent reaches this container
  };

  // `token`, when given, receives how the parent reaches the value (containers only:
  // scalars never need it).
  Json* place(Json&& v, std::string* token) {
    if (frames_.empty()) {
      root_ = std::move(v);
      return &root_;
    }
    Frame& f = frames_.back();
    if (f.node->is_array()) {
      if (token) *token = std::to_string(f.node->size());
      f.node->push_back(std::move(v));
      return &f.node->back();
    }
    if (token) *token = pendingKey_;
    *pending_ = std::move(v);
    return pending_;
  }
  bool put(Json&& v) {
    place(std::move(v), nullptr);
    return true;
  }
  bool open(Json&& v) {
    std::string token;
    Json* node = place(std::move(v), &token);
    frames_.push_back(Frame{node, std::move(token)});
    return true;
  }
  bool close() {
    frames_.pop_back();
    return true;
  }
  std::string pointerWith(std::string_view key) const {
    Pointer p;
    for (std::size_t i = 1; i < frames_.size(); ++i) p.appendKey(frames_[i].token);
    p.appendKey(key);
    return p.str();
  }

  Json& root_;
  ParsedFile& out_;
  std::string_view text_;
  std::vector<Frame> frames_;
  std::deque<Json> discards_;  // values of repeated keys; a deque keeps them in place
  Json* pending_ = nullptr;
  std::string pendingKey_;
  bool failed_ = false;
};

}  // namespace

ParsedFile parseJson(std::string_view text, std::string file) {
  ParsedFile out;
  out.file = std::move(file);
  if (auto at = tooDeepAt(text)) {
    const TextPos p = positionOf(text, *at);
    out.errors.push_back(Finding{Finding::Severity::Error, out.file, "",
                                 fmt::format("nested deeper than {} levels at line {}, column {}", kMaxDepth,
                                             p.line, p.column)});
    return out;
  }
  auto doc = std::make_shared<Json>();
  DomBuilder builder(*doc, out, text);
  const bool ok = Json::sax_parse(text.begin(), text.end(), &builder, nlohmann::json::input_format_t::json,
                                  true, true);
  if (ok && !builder.failed()) out.doc = std::move(doc);
  return out;
}

std::optional<std::string> readFile(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  return std::move(ss).str();
}

bool isSafeContentPath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
      path.find(':') != std::string_view::npos || path.find('\0') != std::string_view::npos)
    return false;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t slash = path.find('/', start);
    const std::string_view part = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return true;
}

const char* jsonKind(const Json& v) {
  switch (v.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "an integer";
    case Json::value_t::number_float: return "a number";
    case Json::value_t::string: return "a string";
    case Json::value_t::array: return "an array";
    case Json::value_t::object: return "an object";
    default: return "an unsupported value";
  }
}

void Pointer::appendKey(std::string_view key) {
  s_.push_back('/');
  if (key.find_first_of("~/") == std::string_view::npos) {
    s_.append(key);
    return;
  }
  for (char c : key) {
    if (c == '~')
      s_ += "~0";
    else if (c == '/')
      s_ += "~1";
    else
      s_.push_back(c);
  }
}

void Pointer::appendIndex(std::size_t index) {
  s_.push_back('/');
  s_ += std::to_string(index);
}

std::optional<std::shared_ptr<const ParsedFile>> FileCache::get(const std::filesystem::path& contentDir,
                                                                 const std::string& file) {
  const std::filesystem::path full = contentDir / file;
  std::error_code ec;
  const auto time = std::filesystem::last_write_time(full, ec);
  if (ec) return std::nullopt;
  const auto size = std::filesystem::file_size(full, ec);
  if (ec) return std::nullopt;
  const std::string key = full.lexically_normal().string();
  auto it = entries_.find(key);
  if (it != entries_.end() && it->second.time == time && it->second.size == size) return it->second.parsed;
  auto text = readFile(full);
  if (!text) return std::nullopt;
  auto parsed = std::make_shared<const ParsedFile>(parseJson(*text, file));
  entries_[key] = Entry{time, size, parsed};
  return parsed;
}

}  // namespace platform::content
