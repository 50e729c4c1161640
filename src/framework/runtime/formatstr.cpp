#include "framework/runtime/formatstr.h"

#include <cctype>
#include <cstddef>

namespace {

constexpr std::size_t maxFormatted = 255;

std::string ArgText(const TFormatArg& arg) {
  if (const auto* text = std::get_if<std::string>(&arg)) return *text;
  return std::to_string(std::get<std::int32_t>(arg));
}

// Pads value to width, or cuts it: left-justified keeps its first characters,
// right-justified its last.
std::string Justify(std::string value, std::size_t width, bool left) {
  if (width == 0) return value;
  if (value.size() > width) return left ? value.substr(0, width) : value.substr(value.size() - width);
  const std::string pad(width - value.size(), ' ');
  return left ? value + pad : pad + value;
}

}  // namespace

// A placeholder reads '%', an optional '-', optional width digits, then 's' or
// 'd'; anything else after '%' is copied as it stands. A placeholder with no
// parameter left yields an empty value.
std::string FormatStr(std::string_view format, const std::vector<TFormatArg>& params) {
  std::string out;
  std::size_t next = 0;
  for (std::size_t i = 0; i < format.size() && out.size() < maxFormatted; ++i) {
    if (format[i] != '%') {
      out += format[i];
      continue;
    }
    if (i + 1 < format.size() && format[i + 1] == '%') {
      out += '%';
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    const bool left = j < format.size() && format[j] == '-';
    if (left) ++j;
    std::size_t width = 0;
    while (j < format.size() && std::isdigit(static_cast<unsigned char>(format[j])) && width < 1000)
      width = width * 10 + static_cast<std::size_t>(format[j++] - '0');
    if (j >= format.size() || (format[j] != 's' && format[j] != 'd')) {
      out += format[i];
      continue;
    }
    const std::string value = next < params.size() ? ArgText(params[next]) : std::string();
    ++next;
    out += Justify(value, width, left);
    i = j;
  }
  if (out.size() > maxFormatted) out.resize(maxFormatted);
  return out;
}
