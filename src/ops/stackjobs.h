// pakrun's jobs on a game folder: the stack an engine builds from it, listed
// file by file with the source that provides each and the copies it shadows,
// and which source provides one name. Lines go to out, escaped for a
// terminal; a source left out or a copy that cannot be read is an error line
// on err.
#pragma once

#include <ostream>
#include <string>

#include "ops/listformat.h"
#include "pak/pakverify.h"

struct TStackRequest {
  std::string BaseDir;
  std::string Mod;  // empty: the base game alone
  const TEngineProfile* Profile = nullptr;
};

// text: a line a file, its name, its source and "(shadows A, B)", then
// "N files from N sources, N shadowed copies". tsv: "# name<TAB>source<TAB>
// size<TAB>sha256<TAB>shadowed..." with a field for each shadowed source,
// the totals as a last "# " line. json: one object, {"basedir", "game",
// "profile", "sources": [{"path", "kind"}], "files": [{"name", "name_hex",
// "source", "size", "sha256", "shadowed": [{"source", "size"}]}], "totals"}.
// 0, or 1 when the stack could not be built, a source was left out, a copy
// could not be read or out could not be written.
int ListStack(const TStackRequest& request, TListFormat format, std::ostream& out,
              std::ostream& err);
// "name: provided by SOURCE" and a "name: shadowed in SOURCE" line a copy it
// hides, as --which of paks prints. 0 when a source provides it; 1 when none
// does or the stack could not be built.
int WhichInStack(const std::string& name, const TStackRequest& request, std::ostream& out,
                 std::ostream& err);
