/*
 * Turns the text of a content file into a tree of values and finds values in that tree by pointer.
 * parseJsonOwned hands the text to a Document, and Parser runs a state machine over it, with a
 * stack of open containers in place of recursion. Finished values wait in one shared scratch list
 * until their container closes, then go into the arena as one block. Keys and strings view the
 * document's text, so a Value is usable only while its Document lives. FileCache keeps the results
 * by path, including those of malformed files.
 */
#include "platform/content/ContentJson.h"

#include <fmt/core.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <fstream>
#include <limits>
#include <new>
#include <sstream>
#include <system_error>
#include <unordered_set>

namespace platform::content {

// The 8-byte payload, three 32-bit fields and one-byte kind take 21 bytes, padded to 24; one more
// 32-bit field would make it 32.
static_assert(sizeof(void*) != 8 || sizeof(Value) == 24, "a value is 24 bytes on a 64-bit build");

// Integers beyond 2^53 may be rounded. Anything but a number gives 0.0, so a caller that must tell
// the two apart checks isNumber() first.
double Value::asDouble() const {
  switch (kind_) {
    case Kind::Integer: return static_cast<double>(u_.i);
    case Kind::Unsigned: return static_cast<double>(u_.u);
    case Kind::Float: return u_.d;
    default: return 0.0;
  }
}

// Scans the members in order, so the cost of a lookup grows with the size of the object.
const Value* Value::find(std::string_view key) const {
  if (kind_ != Kind::Object) return nullptr;
  for (const Member& m : members())
    if (m.key == key) return m.value;
  return nullptr;
}

Document::Document() = default;
Document::~Document() = default;

// Bump allocation: a block is cut from the newest chunk, and whatever a full chunk has left is
// abandoned. align must be a power of two for the mask to work: with used_ at 20 and align 8, the
// offset is (20 + 7) & ~7 = 24. Nothing runs destructors on what is placed here.
void* Document::allocate(std::size_t bytes, std::size_t align) {
  std::size_t offset = (used_ + align - 1) & ~(align - 1);
  if (chunks_.empty() || offset + bytes > capacity_) {
    // Chunks double from 16 KiB up to 1 MiB; a larger request gets a chunk of its own.
    const std::size_t grown = std::min<std::size_t>(std::max<std::size_t>(capacity_ * 2, 16 * 1024), 1 << 20);
    // capacity_ describes the newest chunk alone. After a 3 MiB request it exceeds 3 MiB, and the
    // next ordinary chunk falls back to 1 MiB.
    capacity_ = std::max(bytes + align, grown);
    chunks_.emplace_back(new std::byte[capacity_]);
    // The start of a fresh chunk is aligned for every fundamental type, so no rounding is needed.
    offset = 0;
  }
  used_ = offset + bytes;
  return chunks_.back().get() + offset;
}

// Reads one text once. Syntax errors and excess depth end the run by passing false up to run(); a
// repeated key is recorded and parsing goes on.
class Parser {
 public:
  Parser(Document& doc, std::string&& text, ParsedFile& out) : doc_(doc), out_(out) {
    // The move comes before any pointer is taken: a short string keeps its characters inside the
    // object, so pointers into the parameter would not follow it.
    doc.text_ = std::move(text);
    begin_ = doc.text_.data();
    p_ = begin_;
    end_ = begin_ + doc.text_.size();
    lineStart_ = begin_;
  }

  // Each turn skips blanks and comments, then handles one token. For [1,{}] the states are Value,
  // ValueOrEnd, CommaOrEnd, Value, KeyOrEnd, CommaOrEnd, Done.
  bool run() {
    if (end_ - p_ >= 3 && std::memcmp(p_, "\xEF\xBB\xBF", 3) == 0) p_ += 3;
    if (!skipSpace()) return false;
    if (p_ == end_) return fail(p_, "the file holds no value");
    State state = State::Value;
    while (true) {
      if (!skipSpace()) return false;
      switch (state) {
        case State::Value:
        case State::ValueOrEnd:
          if (p_ == end_) return fail(p_, "unexpected end of file");
          if (state == State::ValueOrEnd && *p_ == ']') {
            ++p_;
            close();
            state = after();
            break;
          }
          if (*p_ == '{' || *p_ == '[') {
            const bool object = *p_ == '{';
            // open() runs before the bracket is consumed because it takes the value's position
            // from p_.
            if (!open(object)) return false;
            ++p_;
            state = object ? State::KeyOrEnd : State::ValueOrEnd;
            break;
          }
          if (!scalar()) return false;
          state = after();
          break;
        case State::KeyOrEnd:
        case State::Key:
          if (p_ == end_) return fail(p_, "unexpected end of file");
          if (state == State::KeyOrEnd && *p_ == '}') {
            ++p_;
            close();
            state = after();
            break;
          }
          if (!key()) return false;
          state = State::Value;
          break;
        case State::CommaOrEnd: {
          // frames_ cannot be empty here: after() chooses this state only while a container is
          // open.
          const bool object = frames_.back().object;
          if (p_ == end_) return fail(p_, "unexpected end of file");
          if (*p_ == ',') {
            ++p_;
            // The forms without OrEnd are used after a comma, so a trailing comma as in [1,] is
            // refused.
            state = object ? State::Key : State::Value;
          } else if (*p_ == (object ? '}' : ']')) {
            ++p_;
            close();
            state = after();
          } else {
            return fail(p_, fmt::format("expected ',' or '{}', got {}", object ? '}' : ']', shown(p_)));
          }
          break;
        }
        case State::Done:
          if (p_ != end_) return fail(p_, fmt::format("unexpected {} after the end of the document", shown(p_)));
          // The root is set on success alone, so Document::root() may be called only after run()
          // returned true.
          doc_.root_ = root_;
          return true;
      }
    }
  }

 private:
  // The OrEnd states apply right after an opening bracket, where the matching closing one may
  // follow at once.
  enum class State : std::uint8_t { Value, ValueOrEnd, Key, KeyOrEnd, CommaOrEnd, Done };

  // One open container. Its node already exists in the arena, but its member list is filled in by
  // close().
  struct Frame {
    Value* node;
    std::size_t start;      // its members begin here in scratch_
    std::string_view key;   // how the parent reaches it
    // Position among the parent's elements, used for pointers when the parent is an array.
    std::size_t index;
    bool object;
    bool discard;           // the value of a repeated key: parsed, then dropped
    std::unique_ptr<std::unordered_set<std::string_view>> keys;  // for large objects
  };

  State after() const { return frames_.empty() ? State::Done : State::CommaOrEnd; }

  // Columns start at 1 and count bytes, so a two-byte UTF-8 character moves the column by two.
  std::uint32_t column(const char* at) const { return static_cast<std::uint32_t>(at - lineStart_ + 1); }

  // Returns false so that callers can report and give up in one statement. The position pairs
  // line_ with `at`, so `at` must lie on the current line.
  bool fail(const char* at, std::string reason) {
    Finding f{Finding::Severity::Error, out_.file, "", "malformed JSON: " + std::move(reason)};
    f.line = static_cast<int>(line_);
    f.column = static_cast<int>(column(at));
    out_.errors.push_back(std::move(f));
    return false;
  }

  // Bytes outside printable ASCII are shown in hex, which keeps a lone piece of a UTF-8 sequence
  // out of the message.
  static std::string shown(const char* at) {
    const auto c = static_cast<unsigned char>(*at);
    if (c >= 0x20 && c < 0x7F) return fmt::format("'{}'", *at);
    return fmt::format("byte 0x{:02X}", c);
  }

  // `at` is the '\n' itself. As '\r' does not count, "\r\n" is one line break.
  void newline(const char* at) {
    ++line_;
    lineStart_ = at + 1;
  }

  // Fails only on an unclosed block comment. A '/' that starts no comment is left in place for the
  // caller to refuse. Line comments stop before their line break, so the loop counts it like any
  // other.
  bool skipSpace() {
    while (p_ < end_) {
      const char c = *p_;
      if (c == ' ' || c == '\t' || c == '\r') {
        ++p_;
      } else if (c == '\n') {
        newline(p_);
        ++p_;
      } else if (c == '/' && p_ + 1 < end_ && p_[1] == '/') {
        while (p_ < end_ && *p_ != '\n' && *p_ != '\r') ++p_;
      } else if (c == '/' && p_ + 1 < end_ && p_[1] == '*') {
        // The position of the opening is kept so that the error points there and not at the end of
        // the file.
        const char* at = p_;
        const std::uint32_t line = line_;
        const char* lineStart = lineStart_;
        p_ += 2;
        while (p_ + 1 < end_ && !(p_[0] == '*' && p_[1] == '/')) {
          if (*p_ == '\n') newline(p_);
          ++p_;
        }
        if (p_ + 1 >= end_) {
          line_ = line;
          lineStart_ = lineStart;
          p_ = end_;
          return fail(at, "a comment that is never closed");
        }
        p_ += 2;
      } else {
        break;
      }
    }
    return true;
  }

  // Takes the line from line_, so it must be called before the parser leaves the line of `at`.
  // Calling it after a string or number was read is fine, since neither can contain a line break.
  Value* make(Value::Kind kind, const char* at) {
    auto* v = new (doc_.allocate(sizeof(Value), alignof(Value))) Value;
    v->kind_ = kind;
    v->line_ = line_;
    v->column_ = column(at);
    return v;
  }

  // Hands a finished value to the innermost open container, or makes it the root when none is
  // open. The key joins the set here, so the set and scratch_ hold the same keys.
  void attach(Value* v, std::string_view key, bool discard) {
    if (frames_.empty()) {
      root_ = v;
      return;
    }
    // A dropped value keeps its arena memory until the document is destroyed.
    if (discard) return;
    Frame& f = frames_.back();
    if (f.keys) f.keys->insert(key);
    scratch_.push_back(Member{key, v});
  }

  bool open(bool object) {
    // With kMaxDepth at 200, the 201st container open at the same time is refused.
    if (frames_.size() >= static_cast<std::size_t>(kMaxDepth)) {
      Finding f{Finding::Severity::Error, out_.file, "", fmt::format("nested deeper than {} levels", kMaxDepth)};
      f.line = static_cast<int>(line_);
      f.column = static_cast<int>(column(p_));
      out_.errors.push_back(std::move(f));
      return false;
    }
    Value* v = make(object ? Value::Kind::Object : Value::Kind::Array, p_);
    std::string_view key;
    std::size_t index = 0;
    if (!frames_.empty()) {
      // pendingKey_ is copied into the frame because keys inside this container overwrite it
      // before close() needs it.
      key = frames_.back().object ? pendingKey_ : std::string_view{};
      // Counts the elements already stored: for the object in [7, 8, {}] it is 2.
      index = scratch_.size() - frames_.back().start;
    }
    frames_.push_back(Frame{v, scratch_.size(), key, index, object, discardNext_, nullptr});
    // The frame now carries the flag. Left set, it would also drop the first value inside this
    // container.
    discardNext_ = false;
    return true;
  }

  // Moves the container's members from the end of scratch_ into one arena block. In [1,[2,3]]
  // scratch_ holds 1, 2, 3 when the inner array closes with start 1; 2 and 3 are copied out,
  // scratch_ shrinks to 1, and the inner array is attached behind it.
  void close() {
    Frame f = std::move(frames_.back());
    // The frame is popped first so that attach() below sees the parent.
    frames_.pop_back();
    const std::size_t n = scratch_.size() - f.start;
    Member* members = nullptr;
    if (n > 0) {
      members = static_cast<Member*>(doc_.allocate(sizeof(Member) * n, alignof(Member)));
      for (std::size_t i = 0; i < n; ++i) new (members + i) Member(scratch_[f.start + i]);
    }
    // Shrinking must come before attach(), which appends to the parent's run; otherwise the
    // children would end up among the parent's members.
    scratch_.resize(f.start);
    f.node->u_.m = members;
    f.node->n_ = static_cast<std::uint32_t>(n);
    attach(f.node, f.key, f.discard);
  }

  // Leaves the key in pendingKey_ and the verdict on repetition in discardNext_ for the scalar()
  // or open() that follows.
  bool key() {
    if (*p_ != '"') return fail(p_, fmt::format("expected a key in double quotes, got {}", shown(p_)));
    const char* at = p_;
    std::string_view k;
    if (!string(k)) return false;
    if (!skipSpace()) return false;
    if (p_ == end_) return fail(p_, "unexpected end of file");
    if (*p_ != ':') return fail(p_, fmt::format("expected ':' after the key, got {}", shown(p_)));
    ++p_;
    pendingKey_ = k;
    discardNext_ = isRepeated(k);
    if (discardNext_) {
      Finding f{Finding::Severity::Error, out_.file, pointerTo(k),
                fmt::format("key '{}' is given twice in one object", k)};
      f.line = static_cast<int>(line_);
      f.column = static_cast<int>(column(at));
      out_.errors.push_back(std::move(f));
    }
    return true;
  }

  // Compares against the stored members one by one while they are few. When 16 are stored, the
  // check of the next new key builds the set, and attach() keeps it up to date from then on.
  bool isRepeated(std::string_view k) {
    Frame& f = frames_.back();
    const std::size_t n = scratch_.size() - f.start;
    if (f.keys) return f.keys->count(k) > 0;
    for (std::size_t i = f.start; i < scratch_.size(); ++i)
      if (scratch_[i].key == k) return true;
    if (n >= 16) {  // past a few keys, a set keeps each lookup constant
      f.keys = std::make_unique<std::unordered_set<std::string_view>>();
      for (std::size_t i = f.start; i < scratch_.size(); ++i) f.keys->insert(scratch_[i].key);
    }
    return false;
  }

  std::string pointerTo(std::string_view key) const {
    Pointer p;
    // Starts at 1 because the root has no step leading to it; each frame says how the one before
    // it reaches it. For the second x in {"a":[{},{"x":1,"x":2}]} the result is /a/1/x.
    for (std::size_t i = 1; i < frames_.size(); ++i) {
      if (frames_[i - 1].object)
        p.appendKey(frames_[i].key);
      else
        p.appendIndex(frames_[i].index);
    }
    p.appendKey(key);
    return p.str();
  }

  bool scalar() {
    const char* at = p_;
    const bool discard = discardNext_;
    // Cleared at once, so that the flag affects this value and not the next.
    discardNext_ = false;
    Value* v = nullptr;
    const char c = *p_;
    if (c == '"') {
      std::string_view s;
      if (!string(s)) return false;
      v = make(Value::Kind::String, at);
      v->u_.s = s.data();
      // The cast cannot lose anything, since tooLarge() limits the whole text to what 32 bits can
      // count.
      v->n_ = static_cast<std::uint32_t>(s.size());
    } else if (c == '-' || (c >= '0' && c <= '9')) {
      v = number(at);
      if (!v) return false;
    } else if (literal("true")) {
      v = make(Value::Kind::Bool, at);
      v->u_.b = true;
    } else if (literal("false")) {
      v = make(Value::Kind::Bool, at);
      v->u_.b = false;
    } else if (literal("null")) {
      v = make(Value::Kind::Null, at);
    } else {
      return fail(at, fmt::format("expected a value, got {}", shown(at)));
    }
    attach(v, frames_.empty() || !frames_.back().object ? std::string_view{} : pendingKey_, discard);
    return true;
  }

  // Moves p_ only on a match, so scalar() can try one word after another.
  bool literal(std::string_view word) {
    if (static_cast<std::size_t>(end_ - p_) < word.size() || std::memcmp(p_, word.data(), word.size()) != 0)
      return false;
    char* next = p_ + word.size();
    const auto alnum = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); };
    // The word must end here: "trueish" is not true followed by something else.
    if (next < end_ && alnum(*next)) return false;
    p_ = next;
    return true;
  }

  static bool digit(const char* q, const char* end) { return q < end && *q >= '0' && *q <= '9'; }

  // Checks the grammar first and converts afterwards, because from_chars also takes forms JSON
  // forbids, such as 01. The first type that fits wins: 9223372036854775807 is Integer,
  // 9223372036854775808 is Unsigned, and 18446744073709551616 becomes Float. p_ moves only on
  // success.
  Value* number(const char* at) {
    char* q = p_;
    const bool negative = *q == '-';
    if (negative) ++q;
    if (!digit(q, end_)) {
      fail(at, "invalid number");
      return nullptr;
    }
    const char* intStart = q;
    // A leading zero stands alone: in 012 the scan stops at the 1, and the check for trailing
    // characters refuses the number.
    if (*q == '0')
      ++q;
    else
      while (digit(q, end_)) ++q;
    const char* intEnd = q;
    bool isFloat = false;
    if (q < end_ && *q == '.') {
      isFloat = true;
      ++q;
      if (!digit(q, end_)) {
        fail(q, "invalid number: digits must follow '.'");
        return nullptr;
      }
      while (digit(q, end_)) ++q;
    }
    long long exponent = 0;
    if (q < end_ && (*q == 'e' || *q == 'E')) {
      isFloat = true;
      ++q;
      bool expNegative = false;
      if (q < end_ && (*q == '+' || *q == '-')) expNegative = *q++ == '-';
      if (!digit(q, end_)) {
        fail(q, "invalid number: digits must follow the exponent");
        return nullptr;
      }
      while (digit(q, end_)) {
        // Digits stop counting once the exponent reaches a million, so it stays below ten million
        // and cannot overflow. It is used only to choose between infinity and zero.
        if (exponent < 1000000) exponent = exponent * 10 + (*q - '0');
        ++q;
      }
      if (expNegative) exponent = -exponent;
    }
    if (q < end_ && ((*q >= '0' && *q <= '9') || *q == '.' || *q == '-' || *q == '+' || (*q >= 'a' && *q <= 'z') ||
                     (*q >= 'A' && *q <= 'Z'))) {
      fail(at, "invalid number");
      return nullptr;
    }
    Value* v = nullptr;
    if (!isFloat) {
      std::int64_t i = 0;
      if (auto r = std::from_chars(p_, q, i); r.ec == std::errc() && r.ptr == q) {
        v = make(Value::Kind::Integer, at);
        v->u_.i = i;
      } else if (!negative) {
        std::uint64_t u = 0;
        if (auto ru = std::from_chars(p_, q, u); ru.ec == std::errc() && ru.ptr == q) {
          v = make(Value::Kind::Unsigned, at);
          v->u_.u = u;
        }
      }
    }
    if (!v) {
      double d = 0.0;
      auto r = std::from_chars(p_, q, d);
      if (r.ec == std::errc::result_out_of_range) {
        // Too large or too small for a double: which one follows from the magnitude.
        long long magnitude = exponent;
        const char* firstDigit = intStart;
        while (firstDigit < intEnd && *firstDigit == '0') ++firstDigit;
        // Digits before the point raise the magnitude and zeros right after it lower it. 123e400
        // gives 3 + 400 = 403 and so infinity; 0.001e-400 gives -400 - 2 = -402 and so zero.
        if (firstDigit < intEnd) {
          magnitude += intEnd - firstDigit;
        } else {
          const char* frac = intEnd < q && *intEnd == '.' ? intEnd + 1 : intEnd;
          while (frac < q && *frac == '0') {
            ++frac;
            --magnitude;
          }
        }
        d = magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
        // Also keeps the sign of a zero, giving -0.0.
        if (negative) d = -d;
      } else if (r.ec != std::errc() || r.ptr != q) {
        fail(at, "invalid number");
        return nullptr;
      }
      v = make(Value::Kind::Float, at);
      v->u_.d = d;
    }
    p_ = q;
    return v;
  }

  static int hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  // May leave a partial number in `out` when it fails, so the result counts only after true.
  bool hex4(const char* q, unsigned& out) const {
    if (end_ - q < 4) return false;
    out = 0;
    for (int i = 0; i < 4; ++i) {
      const int h = hex(q[i]);
      if (h < 0) return false;
      out = out * 16 + static_cast<unsigned>(h);
    }
    return true;
  }

  // Length of one well-formed UTF-8 sequence at q, or 0.
  static std::size_t utf8Length(const char* q, const char* end) {
    const auto b0 = static_cast<unsigned char>(q[0]);
    std::size_t n = 0;
    // lo and hi narrow the second byte alone. They shut out overlong forms after E0 and F0,
    // surrogates after ED, and code points above U+10FFFF after F4.
    unsigned char lo = 0x80, hi = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
      n = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
      n = 3;
      if (b0 == 0xE0) lo = 0xA0;
      if (b0 == 0xED) hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
      n = 4;
      if (b0 == 0xF0) lo = 0x90;
      if (b0 == 0xF4) hi = 0x8F;
    } else {
      return 0;
    }
    // Checked before the loop, so a sequence cut off by the end of the text is not read past it.
    if (static_cast<std::size_t>(end - q) < n) return 0;
    for (std::size_t i = 1; i < n; ++i) {
      const auto b = static_cast<unsigned char>(q[i]);
      if (b < (i == 1 ? lo : 0x80) || b > (i == 1 ? hi : 0xBF)) return 0;
    }
    return n;
  }

  // Writes one to four bytes and returns the position after them. The caller provides the room: an
  // escape of 6 source bytes yields at most 3, a pair of 12 yields 4.
  static char* putUtf8(char* w, unsigned cp) {
    if (cp < 0x80) {
      *w++ = static_cast<char>(cp);
    } else if (cp < 0x800) {
      *w++ = static_cast<char>(0xC0 | (cp >> 6));
      *w++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      *w++ = static_cast<char>(0xE0 | (cp >> 12));
      *w++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      *w++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      *w++ = static_cast<char>(0xF0 | (cp >> 18));
      *w++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      *w++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      *w++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
    return w;
  }

  // Escapes are decoded in place: a decoded string is never longer than its source.
  bool string(std::string_view& out) {
    char* start = ++p_;
    // Stays null until the first escape, so a string without escapes is viewed where it stands and
    // nothing is copied. From then on it marks the end of the decoded text and trails p_.
    char* w = nullptr;
    while (true) {
      if (p_ == end_) return fail(p_, "a string that is never closed");
      const auto c = static_cast<unsigned char>(*p_);
      if (c == '"') {
        out = std::string_view(start, static_cast<std::size_t>((w ? w : p_) - start));
        ++p_;
        return true;
      }
      // As raw line breaks are refused, line_ needs no update inside a string.
      if (c < 0x20) return fail(p_, "a line break or control character inside a string (write \\n, \\t, ...)");
      if (c == '\\') {
        if (!w) w = p_;
        const char* esc = p_;
        if (++p_ == end_) return fail(p_, "a string that is never closed");
        switch (*p_) {
          case '"': *w++ = '"'; break;
          case '\\': *w++ = '\\'; break;
          case '/': *w++ = '/'; break;
          case 'b': *w++ = '\b'; break;
          case 'f': *w++ = '\f'; break;
          case 'n': *w++ = '\n'; break;
          case 'r': *w++ = '\r'; break;
          case 't': *w++ = '\t'; break;
          case 'u': {
            unsigned cp = 0;
            if (!hex4(p_ + 1, cp)) return fail(esc, "\\u must be followed by four hex digits");
            // Stops on the last hex digit; the increment after the switch steps past it, as for
            // the one-letter escapes.
            p_ += 4;
            if (cp >= 0xD800 && cp <= 0xDBFF) {
              unsigned low = 0;
              if (end_ - p_ < 3 || p_[1] != '\\' || p_[2] != 'u' || !hex4(p_ + 3, low) || low < 0xDC00 || low > 0xDFFF)
                return fail(esc, "a \\u escape of half a surrogate pair");
              p_ += 6;
              cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
            } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
              return fail(esc, "a \\u escape of half a surrogate pair");
            }
            w = putUtf8(w, cp);
            break;
          }
          default: return fail(esc, fmt::format("unknown escape '\\{}'", *p_));
        }
        ++p_;
        continue;
      }
      if (c >= 0x80) {
        const std::size_t n = utf8Length(p_, end_);
        if (n == 0) return fail(p_, "text that is not valid UTF-8");
        if (w) {
          // memmove, because the write position may trail by fewer bytes than the sequence has,
          // and the ranges then overlap.
          std::memmove(w, p_, n);
          w += n;
        }
        p_ += n;
        continue;
      }
      if (w) *w++ = static_cast<char>(c);
      ++p_;
    }
  }

  Document& doc_;
  ParsedFile& out_;
  char* begin_;
  char* p_;
  char* end_;
  std::uint32_t line_ = 1;
  const char* lineStart_;
  // Open containers, innermost last.
  std::vector<Frame> frames_;
  // Finished members of all open containers in one list, the outermost first. Each container's run
  // begins at its frame's start, and the innermost run is at the end.
  std::vector<Member> scratch_;
  std::string_view pendingKey_;
  // Set by key() for a repeated key and taken over by the value that follows.
  bool discardNext_ = false;
  Value* root_ = nullptr;
};

namespace {

// Values keep sizes and columns in 32 bits.
bool tooLarge(std::size_t size, ParsedFile& out) {
  if (size <= std::numeric_limits<std::uint32_t>::max()) return false;
  out.errors.push_back(Finding{Finding::Severity::Error, out.file, "", "a content file cannot be 4 GiB or larger"});
  return true;
}

}  // namespace

ParsedFile parseJsonOwned(std::string&& text, std::string file) {
  ParsedFile out;
  out.file = std::move(file);
  if (tooLarge(text.size(), out)) return out;
  auto doc = std::make_shared<Document>();
  Parser parser(*doc, std::move(text), out);
  // On failure the half-built document is dropped and doc stays null. A repeated key does not fail
  // the run, so doc can be set while errors is not empty.
  if (parser.run()) out.doc = std::move(doc);
  return out;
}

ParsedFile parseJson(std::string_view text, std::string file) {
  // The size is checked before the text is copied. `file` is copied here because the call below
  // still needs it.
  if (ParsedFile out{file, nullptr, {}}; tooLarge(text.size(), out)) return out;
  return parseJsonOwned(std::string(text), std::move(file));
}

std::optional<std::string> readFile(const std::filesystem::path& path) {
  std::error_code ec;
  // The error_code form turns a failed lookup into nullopt and not an exception, and directories
  // are refused before a stream is opened on them.
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  // For an empty file this sets the fail bit on ss, yet str() still gives an empty string, so the
  // result is empty text and not nullopt.
  ss << in.rdbuf();
  return std::move(ss).str();
}

// Judges the text alone and does not touch the disk. Each part between slashes must be a real
// name: "a//b", "a/" and "./a" are refused, while "a..b" passes.
bool isSafeContentPath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
      path.find(':') != std::string_view::npos || path.find('\0') != std::string_view::npos)
    return false;
  std::size_t start = 0;
  while (true) {
    const std::size_t slash = path.find('/', start);
    const std::string_view part =
        path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    if (slash == std::string_view::npos) return true;
    start = slash + 1;
  }
}

// The article is part of the text so that it can go straight into a sentence. Both integer kinds
// read the same, as the split between them is only one of storage.
const char* jsonKind(const Value& v) {
  switch (v.kind()) {
    case Value::Kind::Null: return "null";
    case Value::Kind::Bool: return "a boolean";
    case Value::Kind::Integer:
    case Value::Kind::Unsigned: return "an integer";
    case Value::Kind::Float: return "a number";
    case Value::Kind::String: return "a string";
    case Value::Kind::Array: return "an array";
    case Value::Kind::Object: return "an object";
  }
  return "a value";
}

// Follows one token per turn until the pointer ends or a step finds nothing. An empty pointer
// names the root.
const Value* valueAt(const Value& root, std::string_view pointer) {
  const Value* at = &root;
  std::size_t i = 0;
  while (at && i < pointer.size() && pointer[i] == '/') {
    const std::size_t end = pointer.find('/', i + 1);
    const std::string_view raw =
        pointer.substr(i + 1, end == std::string_view::npos ? std::string_view::npos : end - i - 1);
    i = end == std::string_view::npos ? pointer.size() : end;
    std::string token;
    for (std::size_t t = 0; t < raw.size(); ++t) {
      if (raw[t] == '~' && t + 1 < raw.size()) {
        // Unescaping follows the split, so an escaped slash inside a key does not divide it. One
        // pass from the left turns "~01" into "~1" and not into "/".
        token.push_back(raw[t + 1] == '1' ? '/' : '~');
        ++t;
      } else {
        token.push_back(raw[t]);
      }
    }
    if (at->isArray()) {
      std::size_t n = 0;
      auto r = std::from_chars(token.data(), token.data() + token.size(), n);
      // The whole token must be a number within range; "1x", "-1" and an empty token lead to
      // nullptr.
      at = r.ec == std::errc() && r.ptr == token.data() + token.size() && n < at->size() ? &(*at)[n] : nullptr;
    } else {
      at = at->find(token);
    }
  }
  return at;
}

void placeFindings(std::vector<Finding>& findings, std::size_t from, const std::string& file, const Value& root) {
  for (std::size_t i = from; i < findings.size(); ++i) {
    Finding& f = findings[i];
    // Findings that already have a line, or concern another file, stay as they are. So do those
    // whose path leads to no value.
    if (f.line > 0 || f.file != file) continue;
    if (const Value* v = valueAt(root, f.path)) {
      f.line = static_cast<int>(v->line());
      f.column = static_cast<int>(v->column());
    }
  }
}

// The reverse of the unescaping in valueAt(): the key a/b~c is appended as /a~1b~0c. Keys without
// special characters take the short way and are appended whole.
void Pointer::appendKey(std::string_view key) {
  s_.push_back('/');
  bool plain = true;
  for (char c : key) plain = plain && c != '~' && c != '/';
  if (plain) {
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
  // The largest 64-bit index has 20 digits, so to_chars cannot run out of room and its error code
  // is not checked.
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, index);
  s_.push_back('/');
  s_.append(buf, r.ptr);
}

std::optional<std::shared_ptr<const ParsedFile>> FileCache::get(const std::filesystem::path& contentDir,
                                                                 const std::string& file) {
  const std::filesystem::path full = contentDir / file;
  std::error_code ec;
  // Time and size are taken before the text is read. If the file changes in between, the entry
  // carries the old stamp and a later call parses again.
  const auto time = std::filesystem::last_write_time(full, ec);
  if (ec) return std::nullopt;
  const auto size = std::filesystem::file_size(full, ec);
  if (ec) return std::nullopt;
  // Normalizing lets spellings such as a/./b and a/b share one entry.
  const std::string key = full.lexically_normal().string();
  auto it = entries_.find(key);
  if (it != entries_.end() && it->second.time == time && it->second.size == size) return it->second.parsed;
  auto text = readFile(full);
  if (!text) return std::nullopt;
  auto parsed = std::make_shared<const ParsedFile>(parseJsonOwned(std::move(*text), file));
  // Replaces an outdated entry; callers holding the earlier result keep it alive through their own
  // shared_ptr.
  entries_[key] = Entry{time, size, parsed};
  return parsed;
}

}  // namespace platform::content
