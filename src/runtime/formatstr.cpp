#include "runtime/formatstr.h"

#include <algorithm>
#include <cctype>
#include <cstddef>

namespace {

constexpr std::size_t maxFormatted = 255;

std::string ArgText(const TFormatArg& arg) {
  if (const auto* text = std::get_if<std::string>(&arg)) return *text;
  return std::to_string(std::get<std::int32_t>(arg));
}

// Appends value padded to width, or a text cut to it (left-justified keeps its
// first characters, right-justified its last), never past the result's cap. A
// number is never cut, since its last digits would read as another number: it
// widens its field instead.
void AppendJustified(std::string& out, std::string_view value, std::size_t width, bool left,
                     bool number) {
  const auto append = [&out](std::string_view text) {
    out.append(text.substr(0, maxFormatted - std::min(out.size(), maxFormatted)));
  };
  const auto pad = [&out](std::size_t count) {
    out.append(std::min(count, maxFormatted - std::min(out.size(), maxFormatted)), ' ');
  };
  if (width == 0 || (number && value.size() >= width)) {
    append(value);
  } else if (value.size() >= width) {
    append(left ? value.substr(0, width) : value.substr(value.size() - width));
  } else if (left) {
    append(value);
    pad(width - value.size());
  } else {
    pad(width - value.size());
    append(value);
  }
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
    constexpr std::size_t widthLimit = 1'000'000'000;  // keeps the sum from overflowing
    while (j < format.size() && std::isdigit(static_cast<unsigned char>(format[j])))
      width = std::min(width * 10 + static_cast<std::size_t>(format[j++] - '0'), widthLimit);
    if (j >= format.size() || (format[j] != 's' && format[j] != 'd')) {
      out += format[i];
      continue;
    }
    const std::string value = next < params.size() ? ArgText(params[next]) : std::string();
    ++next;
    AppendJustified(out, value, width, left, format[j] == 'd');
    i = j;
  }
  return out;
}
