// FormatStr: formats a text from a format with %s and %d placeholders.
// A placeholder may carry a width ("%8d") and '-' for left justification ("%-56s").
// A text longer than the width is cut to it: a left-justified text keeps its
// first characters, a right-justified one its last. A number is never cut; it
// widens its field. "%%" gives '%'. The result is cut at 255 characters.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

using TFormatArg = std::variant<std::string, std::int32_t>;

std::string FormatStr(std::string_view format, const std::vector<TFormatArg>& params);
