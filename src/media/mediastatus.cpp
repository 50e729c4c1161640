#include "media/mediastatus.h"

#include <array>
#include <utility>

namespace {

constexpr std::array<std::pair<MediaStatus, std::string_view>, 6> kTexts{{
    {MediaStatus::ok, "ok"},
    {MediaStatus::truncated, "member is truncated"},
    {MediaStatus::badHeader, "not a valid header"},
    {MediaStatus::tooLarge, "too large to show"},
    {MediaStatus::unsupported, "variant not supported"},
    {MediaStatus::overlapping, "parts overlap each other"},
}};

}  // namespace

std::string_view MediaStatusText(MediaStatus status) {
  for (const auto& [code, text] : kTexts)
    if (code == status) return text;
  return "unknown outcome";
}
