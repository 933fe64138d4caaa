// The content reader against a general JSON library: both must accept the same texts
// and read the same values, except where the reader is stricter on purpose (a key given
// twice, nesting deeper than its bound), for NUL bytes, which the library takes as the
// end of the text and the reader as an error, and for numbers beyond the range of a
// double, which the library refuses and the reader keeps as infinite so that the field
// they are written for reports them.

#include "platform/content/ContentJson.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

using platform::content::Value;
using Reference = nlohmann::ordered_json;

[[noreturn]] void disagree() { std::abort(); }

void same(const Value& mine, const Reference& ref) {
  switch (ref.type()) {
    case Reference::value_t::null:
      if (!mine.isNull()) disagree();
      return;
    case Reference::value_t::boolean:
      if (!mine.isBool() || mine.asBool() != ref.get<bool>()) disagree();
      return;
    case Reference::value_t::number_unsigned:
      if (!mine.isInteger()) disagree();
      if (mine.kind() == Value::Kind::Integer
              ? (mine.asInt() < 0 || static_cast<std::uint64_t>(mine.asInt()) != ref.get<std::uint64_t>())
              : mine.asUnsigned() != ref.get<std::uint64_t>())
        disagree();
      return;
    case Reference::value_t::number_integer:
      if (mine.kind() != Value::Kind::Integer || mine.asInt() != ref.get<std::int64_t>()) disagree();
      return;
    case Reference::value_t::number_float: {
      const double a = mine.asDouble(), b = ref.get<double>();
      if (mine.kind() != Value::Kind::Float || std::memcmp(&a, &b, sizeof a) != 0) disagree();
      return;
    }
    case Reference::value_t::string:
      if (!mine.isString() || mine.str() != ref.get_ref<const std::string&>()) disagree();
      return;
    case Reference::value_t::array:
      if (!mine.isArray() || mine.size() != ref.size()) disagree();
      for (std::size_t i = 0; i < ref.size(); ++i) same(mine[i], ref[i]);
      return;
    case Reference::value_t::object: {
      if (!mine.isObject() || mine.size() != ref.size()) disagree();
      std::size_t i = 0;
      for (auto it = ref.begin(); it != ref.end(); ++it, ++i) {
        if (mine.members()[i].key != it.key()) disagree();
        same(*mine.members()[i].value, it.value());
      }
      return;
    }
    default: disagree();
  }
}

int depthOf(const Reference& j) {
  int deepest = 0;
  if (j.is_structured())
    for (const auto& child : j) deepest = std::max(deepest, depthOf(child));
  return j.is_structured() ? deepest + 1 : 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (text.find('\0') != std::string_view::npos) return 0;
  const platform::content::ParsedFile mine = platform::content::parseJson(text, "fuzz.json");
  Reference ref;
  try {
    ref = Reference::parse(text.begin(), text.end(), nullptr, true, true);
  } catch (const nlohmann::json::out_of_range&) {
    return 0;
  } catch (const nlohmann::json::parse_error&) {
    ref = Reference(Reference::value_t::discarded);
  }
  bool repeatedKey = false, tooDeep = false;
  for (const auto& e : mine.errors) {
    repeatedKey = repeatedKey || e.message.find("given twice") != std::string::npos;
    tooDeep = tooDeep || e.message.find("nested deeper") != std::string::npos;
  }
  if (ref.is_discarded()) {
    if (mine.doc) disagree();
    return 0;
  }
  if (tooDeep) {
    if (depthOf(ref) <= platform::content::kMaxDepth) disagree();
    return 0;
  }
  if (!mine.doc) disagree();
  if (!repeatedKey) same(mine.doc->root(), ref);
  return 0;
}
