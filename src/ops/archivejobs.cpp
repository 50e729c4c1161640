#include "ops/archivejobs.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "media/mediakind.h"
#include "ops/memberpicture.h"
#include "ops/messages.h"
#include "ops/outputrun.h"
#include "ops/pictureout.h"
#include "pak/pakcompare.h"
#include "pak/pakerror.h"
#include "pak/pakfile.h"

namespace {

void FailureLine(std::ostream& err, const std::string& reason, const std::string& file) {
  err << EscapeForTerminal(FormatMsg(TextEntry(txErrorInFile), {reason, file})) << '\n';
}

// The archive opened for reading by open (TPakFile::Init, or
// TStoredListing::Open for a listing read from the directory on disk), or
// none after its error line.
template <typename TOpened>
using TOpener = std::unique_ptr<TOpened> (*)(std::unique_ptr<TStream>, TPakError*);
template <typename TOpened>
std::unique_ptr<TOpened> OpenForReading(const std::string& file, std::ostream& err,
                                        TOpener<TOpened> open) {
  auto stream = std::make_unique<TDosStream>(file, stOpenRead);
  if (stream->Status != stOk) {
    FailureLine(err, std::strerror(stream->ErrorInfo), file);
    return nullptr;
  }
  TPakError error = pakOk;
  std::unique_ptr<TOpened> opened = open(std::move(stream), &error);
  if (!opened) FailureLine(err, std::string(PakErrorText(error)), file);
  return opened;
}

// The archive opened for reading, or none after its error line.
std::unique_ptr<TPakFile> OpenForReading(const std::string& file, std::ostream& err) {
  return OpenForReading(file, err, &TPakFile::Init);
}

// How often a listing or a comparison is read again when another program
// rewrote the archive while it was read (each round of a compaction does).
constexpr int listingAttempts = 10;

// The listing of the archive (without hashes) as one state of the file holds
// it: one during which the header or directory on disk changed is read again.
std::optional<TPakListing> Listing(const std::string& file, std::ostream& err) {
  for (int attempt = 0; attempt < listingAttempts; ++attempt) {
    std::unique_ptr<TPakFile> pak = OpenForReading(file, err);
    if (!pak) return std::nullopt;
    TPakListing listing;
    const TPakError listed = ListPakFile(*pak, false, listing);
    if (!pak->DirectoryOnDiskUnchanged()) continue;
    if (listed != pakOk) {
      FailureLine(err, std::string(PakErrorText(listed)), file);
      return std::nullopt;
    }
    return listing;
  }
  FailureLine(err, std::string(TextEntry(txChangedWhileRead)), file);
  return std::nullopt;
}

void Line(std::ostream& out, const std::string& text) { out << EscapeForTerminal(text) << '\n'; }

}  // namespace

int ListArchives(const std::vector<std::string>& files, TListFormat format, std::ostream& out,
                 std::ostream& err) {
  int status = 0;
  for (std::size_t i = 0; i < files.size(); ++i) {
    // A wad (or a map, model or sprite) on disk lists its parts.
    if (HoldsContents(MediaKindOf(files[i]))) {
      if (format == TListFormat::Text && files.size() > 1)
        out << (i > 0 ? "\n" : "") << EscapeForTerminal(files[i]) << ":\n";
      status = std::max(status, ListParts(files[i], "", format, out, err));
      continue;
    }
    // Written as the directory is read: memory holds a chunk of it where it
    // is stored in name order, as this program writes it, else the index,
    // never the listing. A listing during which the header or directory on
    // disk changed (another program compacting) may hold bytes moved since,
    // and says so.
    TPakError listed = pakOk;
    try {
      std::unique_ptr<TStoredListing> stored = OpenForReading(files[i], err, &TStoredListing::Open);
      if (!stored) {
        status = 1;
        continue;
      }
      std::size_t nameCells = 0;
      listed = SurveyListing(*stored, format, nameCells);
      std::unique_ptr<TPakFile> pak;
      if (listed == pakOk && !stored->InNameOrder()) {
        // Names in another order: the index sorts them.
        stored.reset();
        pak = OpenForReading(files[i], err);
        if (!pak) {
          status = 1;
          continue;
        }
      }
      if (listed == pakOk) {
        // Several archives are told apart as ls tells folders apart.
        if (format == TListFormat::Text && files.size() > 1)
          out << (i > 0 ? "\n" : "") << EscapeForTerminal(files[i]) << ":\n";
        if (format == TListFormat::Tsv && files.size() > 1)
          out << "# " << EscapeForTerminal(files[i]) << '\n';
        listed = pak ? WriteArchiveListing(*pak, files[i], format, out)
                     : WriteArchiveListing(*stored, files[i], format, nameCells, out);
        if (listed == pakOk &&
            !(pak ? pak->DirectoryOnDiskUnchanged() : stored->DirectoryOnDiskUnchanged())) {
          FailureLine(err, std::string(TextEntry(txChangedWhileRead)), files[i]);
          status = 1;
          continue;
        }
      }
    } catch (const std::bad_alloc&) {
      listed = pakNoMemory;
    }
    if (listed != pakOk) {
      out.flush();
      FailureLine(err, std::string(PakErrorText(listed)), files[i]);
      status = 1;
    }
  }
  out.flush();
  return out.good() ? status : 1;
}

int VerifyArchives(const std::vector<std::string>& files, const TEngineProfile& profile,
                   bool strict, std::ostream& out, std::ostream& err) {
  int status = 0;
  for (const std::string& file : files) {
    TDosStream stream(file, stOpenRead);
    if (stream.Status != stOk) {
      FailureLine(err, std::strerror(stream.ErrorInfo), file);
      status = 1;
      continue;
    }
    // Each finding is written as it is found: memory holds the directory
    // and the check's arrays, never the findings.
    TPakDirectory directory;
    TPakResult<TVerifyTotals> verified{{}, ReadPakDirectory(stream, directory)};
    if (verified.Ok()) {
      verified = VerifyDirectory(directory, profile, [&](const TFinding& finding) {
        Line(out, FindingText(finding, directory, profile));
      });
    }
    if (!verified.Ok()) {
      out.flush();
      FailureLine(err, std::string(PakErrorText(verified.Error)), file);
      status = 1;
      continue;
    }
    Line(out, VerifySummaryText(file, verified.Value, directory, profile));
    if (verified.Value.Errors > 0 || (strict && verified.Value.Warnings > 0)) status = 1;
  }
  out.flush();
  return out.good() ? status : 1;
}

namespace {

// Writes the lines of a comparison, each kind in name order: the names only
// the first holds, those only the second holds, then those that differ (one
// flag a name both hold, as FindDifferingNames gives them). Each walk runs
// over the two indexes in place. Whether any line was written.
bool WriteDiffLines(const TPakIndex& a, const TPakIndex& b, const std::string& first,
                    const std::string& second, const std::vector<bool>& differs,
                    std::ostream& out) {
  TOutputRun run(out);
  bool any = false;
  // The prefix ends in ASCII, so that it is escaped as it would be in the
  // whole line.
  const auto line = [&](std::string_view shownPrefix, std::string_view name) {
    std::string escaped;
    if (!ShownAsIs(name)) {
      escaped = EscapeForTerminal(name);
      name = escaped;
    }
    char* at = run.Room(shownPrefix.size() + name.size() + 1);
    at = Put(at, shownPrefix);
    at = Put(at, name);
    *at++ = '\n';
    run.LineDone(at);
    any = true;
  };
  const std::string onlyInFirst = EscapeForTerminal("Only in " + first + ": ");
  const std::string onlyInSecond = EscapeForTerminal("Only in " + second + ": ");
  ForEachNamePair(a.Entries(), b.Entries(), [&](const TNamePair& pair) {
    if (pair.Second.empty()) line(onlyInFirst, pair.Name);
    return true;
  });
  ForEachNamePair(a.Entries(), b.Entries(), [&](const TNamePair& pair) {
    if (pair.First.empty()) line(onlyInSecond, pair.Name);
    return true;
  });
  std::size_t inBoth = 0;
  ForEachNamePair(a.Entries(), b.Entries(), [&](const TNamePair& pair) {
    if (pair.InBoth() && differs[inBoth++]) line("Differs: ", pair.Name);
    return true;
  });
  return any;
}

}  // namespace

int DiffArchives(const std::string& first, const std::string& second, std::ostream& out,
                 std::ostream& err) {
  // Nothing is written until both archives are read: a comparison during
  // which the header or directory on disk changed (another program
  // compacting) may have read bytes moved since, and is made again. What is
  // written then comes from the two indexes alone.
  std::string changed;
  try {
    for (int attempt = 0; attempt < listingAttempts; ++attempt) {
      const std::unique_ptr<TPakFile> a = OpenForReading(first, err);
      const std::unique_ptr<TPakFile> b = OpenForReading(second, err);
      if (!a || !b) return 2;
      std::vector<bool> differs;
      TComparedSide failedIn = TComparedSide::First;
      const TPakError compared = FindDifferingNames(*a, *b, differs, failedIn);
      const bool firstUnchanged = a->DirectoryOnDiskUnchanged();
      if (!firstUnchanged || !b->DirectoryOnDiskUnchanged()) {
        changed = firstUnchanged ? second : first;
        continue;
      }
      if (compared != pakOk) {
        FailureLine(err, std::string(PakErrorText(compared)),
                    compared == pakNoMemory            ? first + ", " + second
                    : failedIn == TComparedSide::First ? first
                                                       : second);
        return 2;
      }
      const bool differ = WriteDiffLines(a->Index(), b->Index(), first, second, differs, out);
      out.flush();
      if (!out.good()) return 2;
      return differ ? 1 : 0;
    }
  } catch (const std::bad_alloc&) {
    out.flush();
    FailureLine(err, std::string(PakErrorText(pakNoMemory)), first + ", " + second);
    return 2;
  }
  FailureLine(err, std::string(TextEntry(txChangedWhileRead)), changed);
  return 2;
}

int WhichArchive(const std::string& name, const std::vector<std::string>& paks,
                 const TEngineProfile& profile, std::ostream& out, std::ostream& err) {
  std::vector<TPakListing> searchList;
  for (const std::string& pak : paks) {
    std::optional<TPakListing> listing = Listing(pak, err);
    if (!listing) return 1;
    searchList.push_back(std::move(*listing));
  }
  const TWhichResult result = WhichProvides(name, searchList, profile);
  if (result.Provider < 0) {
    Line(err, "Error : " + name + " is in none of the paks");
    return 1;
  }
  Line(out, name + ": provided by " + paks[static_cast<std::size_t>(result.Provider)]);
  for (const int i : result.Shadowed)
    Line(out, name + ": shadowed in " + paks[static_cast<std::size_t>(i)]);
  out.flush();
  return out.good() ? 0 : 1;
}

namespace {

std::string PartSize(const TContentItem& item) {
  return item.Width > 0 && item.Height > 0
             ? std::to_string(item.Width) + "x" + std::to_string(item.Height)
             : "-";
}

void WriteParts(const std::string& file, const std::string& member, const TContents& contents,
                TListFormat format, std::ostream& out) {
  std::uint64_t bytes = 0;
  for (const TContentItem& item : contents.Items) bytes += item.Size;
  switch (format) {
    case TListFormat::Text: {
      std::size_t width = 16;
      for (const TContentItem& item : contents.Items)
        width = std::max(width, EscapeForTerminal(item.Name).size());
      for (const TContentItem& item : contents.Items) {
        std::string name = EscapeForTerminal(item.Name);
        name.resize(width, ' ');
        char line[64];
        std::snprintf(line, sizeof line, " %-12s %9s %8llu", std::string(item.Type).c_str(),
                      PartSize(item).c_str(), static_cast<unsigned long long>(item.Size));
        out << name << (item.Coding == TItemCoding::Reference ? " " + std::string(item.Type) : line)
            << '\n';
      }
      out << contents.Items.size() << (contents.Items.size() == 1 ? " part, " : " parts, ") << bytes
          << " bytes\n";
      break;
    }
    case TListFormat::Tsv:
      out << "# name\ttype\twidth\theight\tsize\n";
      for (const TContentItem& item : contents.Items)
        out << EscapeForTerminal(item.Name) << '\t' << item.Type << '\t' << item.Width << '\t'
            << item.Height << '\t' << item.Size << '\n';
      break;
    case TListFormat::Json: {
      nlohmann::ordered_json parts = nlohmann::ordered_json::array();
      for (const TContentItem& item : contents.Items)
        parts.push_back({{"name", item.Name},
                         {"type", item.Type},
                         {"width", item.Width},
                         {"height", item.Height},
                         {"size", item.Size}});
      nlohmann::ordered_json document;
      document["file"] = file;
      document["member"] = member;
      document["kind"] = contents.Kind;
      document["parts"] = std::move(parts);
      out << document.dump(-1, ' ', true, nlohmann::json::error_handler_t::replace) << '\n';
      break;
    }
  }
}

// Collects a job's lines: progress to out, failures to err.
class TStreamReporter : public TReporter {
 public:
  TStreamReporter(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}
  void Report(TReportKind kind, std::string_view text) override {
    (FailsTheRun(kind) ? err_ : out_) << EscapeForTerminal(std::string(text)) << '\n';
  }

 private:
  std::ostream& out_;
  std::ostream& err_;
};

}  // namespace

int ListParts(const std::string& file, const std::string& member, TListFormat format,
              std::ostream& out, std::ostream& err) {
  TContents contents;
  if (member.empty()) {
    // A wad on disk: read whole, as a member would be.
    TDosStream stream(file, stOpenRead);
    if (stream.Status != stOk) {
      FailureLine(err, std::strerror(stream.ErrorInfo), file);
      return 1;
    }
    const std::int64_t size = stream.GetSize();
    if (size > kMaxDecodedMemberBytes) {
      FailureLine(err, "too large to list", file);
      return 1;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::max<std::int64_t>(size, 0)));
    stream.Read(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    if (stream.Status != stOk) {
      FailureLine(err, "read error", file);
      return 1;
    }
    const TMediaKind kind = MediaKindOf(file);
    contents = ReadContents(HoldsContents(kind) ? kind : TMediaKind::Wad, bytes);
  } else {
    std::unique_ptr<TPakFile> pak = OpenForReading(file, err);
    if (!pak) return 1;
    const TPakEntry* entry = pak->Index().Find(DosToPakName(member));
    if (entry == nullptr || !HoldsContents(MediaKindOf(member))) {
      FailureLine(err, entry == nullptr ? "no such member" : "a member that holds no parts",
                  file + ": " + member);
      return 1;
    }
    TMemberContents read = ReadMemberContents(*pak, *entry);
    if (!read.Problem.empty()) {
      FailureLine(err, read.Problem, file + ": " + member);
      return 1;
    }
    contents = std::move(read.Parts);
  }
  if (contents.Status != TMediaStatus::Ok && contents.Items.empty()) {
    FailureLine(err, std::string(MediaStatusText(contents.Status)),
                member.empty() ? file : file + ": " + member);
    return 1;
  }
  WriteParts(file, member, contents, format, out);
  int status = 0;
  if (contents.Status != TMediaStatus::Ok) {
    // What could be read is listed; the damage is said.
    FailureLine(err, std::string(MediaStatusText(contents.Status)),
                member.empty() ? file : file + ": " + member);
    status = 1;
  }
  out.flush();
  return out.good() ? status : 1;
}

int WriteMemberPngFile(const std::string& file, const std::string& path, const std::string& png,
                       std::ostream& out, std::ostream& err) {
  std::unique_ptr<TPakFile> pak = OpenForReading(file, err);
  if (!pak) return 1;
  TStreamReporter reporter(out, err);
  const bool written = WriteMemberPng(*pak, path, png, reporter);
  out.flush();
  return written && out.good() ? 0 : 1;
}
