#pragma once
// One declaration gives an enumeration's values and its member names:
//   HG_ENUM(GameStatus, Start, GamePlaying, Pause, GameOver, LevelComplete)
// Values run 0, 1, 2, ... in order. enumName(GameStatus::Pause) gives "Pause".

#include <array>
#include <concepts>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace platform {

namespace detail {
// Splits the stringised member list once; names keep their exact spelling.
std::vector<std::string> splitEnumNames(std::string_view list);
std::string lowerWords(std::string_view name, std::string_view separator);
}  // namespace detail

// HG_ENUM declares hgEnumNames(E) and hgEnumTypeName(E) beside the enumeration, so
// they are found by argument-dependent lookup from any namespace.
template <class E>
concept DeclaredEnum = std::is_enum_v<E> && requires(E e) {
  { hgEnumNames(e) } -> std::same_as<const std::vector<std::string>&>;
};

template <DeclaredEnum E>
struct EnumTraits {
  static const std::vector<std::string>& names() { return hgEnumNames(E{}); }
  static std::string_view typeName() { return hgEnumTypeName(E{}); }
};

template <DeclaredEnum E>
std::string_view enumName(E value) {
  const auto& names = EnumTraits<E>::names();
  const auto i = static_cast<std::size_t>(static_cast<int>(value));
  return i < names.size() ? std::string_view(names[i]) : std::string_view{};
}

// The member name in lower case, a separator between its words, for texts written in
// that style: enumLowerName(AdFormat::AppOpen) gives "appopen",
// enumLowerName(OpenState::ReadOnlyNewerSchema, "-") gives "read-only-newer-schema".
template <DeclaredEnum E>
std::string enumLowerName(E value, std::string_view separator = {}) {
  return detail::lowerWords(enumName(value), separator);
}

template <DeclaredEnum E>
std::optional<E> enumFromName(std::string_view name) {
  const auto& names = EnumTraits<E>::names();
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<E>(static_cast<int>(i));
  return std::nullopt;
}

template <DeclaredEnum E>
std::size_t enumCount() {
  return EnumTraits<E>::names().size();
}

}  // namespace platform

#define HG_ENUM(Name, ...)                                                          \
  enum class Name : int { __VA_ARGS__ };                                            \
  [[maybe_unused]] inline const std::vector<std::string>& hgEnumNames(Name) {       \
    static const std::vector<std::string> n = ::platform::detail::splitEnumNames(#__VA_ARGS__); \
    return n;                                                                       \
  }                                                                                 \
  [[maybe_unused]] constexpr std::string_view hgEnumTypeName(Name) { return #Name; }
