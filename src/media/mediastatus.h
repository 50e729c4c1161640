// The outcomes of reading a media member (picture, palette, sound, model), with
// their texts in one table.
#pragma once

#include <string_view>

enum class TMediaStatus {
  Ok,
  Truncated,    // the member ends before what its header promises
  BadHeader,    // the header is not one of the format's, or its fields contradict
  TooLarge,     // a size the header gives is beyond what this reader accepts
  Unsupported,  // a valid member in a variant this reader does not decode
  Overlapping,  // two of the member's parts claim the same bytes
};

// The text of a status, as shown in a viewer's frame or a status line.
std::string_view MediaStatusText(TMediaStatus status);
