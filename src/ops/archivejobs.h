// pakrun's jobs on archives it only reads: listing, verifying, comparing two
// and finding which of a search list provides a name. Each writes its lines to
// out, escaped for a terminal, writes a failure to read an archive as an error
// line to err, and returns the exit status.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "ops/listformat.h"
#include "pak/pakverify.h"

// 0, or 1 when an archive could not be read or out could not be written.
int ListArchives(const std::vector<std::string>& files, TListFormat format, std::ostream& out,
                 std::ostream& err);
// The findings and a summary line for each archive. 1 when an error line was
// written (or, strict, a warning), an archive could not be read or out could
// not be written; else 0.
int VerifyArchives(const std::vector<std::string>& files, const TEngineProfile& profile,
                   bool strict, std::ostream& out, std::ostream& err);
// "Only in A: name", "Only in B: name" and "Differs: name" lines. 0 when the
// archives hold the same names with the same bytes, 1 when they differ, 2 when
// one could not be read.
int DiffArchives(const std::string& first, const std::string& second, std::ostream& out,
                 std::ostream& err);
// "name: provided by P" and one "name: shadowed in Q" line a copy it hides.
// 0 when a pak provides it; 1 when none does or one could not be read.
int WhichArchive(const std::string& name, const std::vector<std::string>& paks,
                 const TEngineProfile& profile, std::ostream& out, std::ostream& err);
// The parts of a member that holds them (a wad's lumps, a map's textures, a
// model's skins, a sprite's frames): of member inside the archive file, or,
// when member is empty, of file itself (a wad on disk). Text: one line a part,
// name, type, size in pixels and bytes, then "N parts, N bytes"; tsv: "# name
// type width height size" and a line a part; json: {"file", "member", "kind",
// "parts": [{"name", "type", "width", "height", "size"}]}. 0, or 1 when the
// file or member could not be read as one or out could not be written.
int ListParts(const std::string& file, const std::string& member, TListFormat format,
              std::ostream& out, std::ostream& err);
// pakrun --png: the picture at path (a member, or MEMBER/PART) of the archive
// written into png. 0, or 1 after an error line on err.
int WriteMemberPngFile(const std::string& file, const std::string& path, const std::string& png,
                       std::ostream& out, std::ostream& err);
