/*
 * Finds a status's text by a linear search of one table; a value without an entry gets a fallback
 * text. The views point at string literals, so they stay valid throughout the program.
 */
#include "media/mediastatus.h"

#include <array>
#include <utility>

namespace {

constexpr std::array<std::pair<TMediaStatus, std::string_view>, 6> texts{{
    {TMediaStatus::Ok, "ok"},
    {TMediaStatus::Truncated, "member is truncated"},
    {TMediaStatus::BadHeader, "not a valid header"},
    {TMediaStatus::TooLarge, "too large to show"},
    {TMediaStatus::Unsupported, "variant not supported"},
    {TMediaStatus::Overlapping, "parts overlap each other"},
}};

}  // namespace

std::string_view MediaStatusText(TMediaStatus status) {
  for (const auto& [code, text] : texts)
    if (code == status) return text;
  return "unknown outcome";
}
