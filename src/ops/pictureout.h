// Pictures of an archive's members out as PNG files (see memberpicture.h
// for how a picture is named), and the parts of a member that holds them
// (pakrun's --list of a wad).
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <string_view>

#include "ops/listformat.h"
#include "ops/report.h"
#include "pak/pakfile.h"

// The PNG verb: writes the picture at path into file (replaced whole, once
// written, and only where mayReplace, when given, allows it) and reports
// "Writing picture PATH into FILE", or an error line. True when it was written.
bool WriteMemberPng(TPakFile& pak, std::string_view path, const std::string& file,
                    TReporter& reporter, const std::function<bool()>& mayReplace = {});
