// The archive list and the viewer on 100,000 members, in process: filtering
// and sorting the rows, one key in the list (handled and drawn on an 80x25
// headless screen), opening a 1024x1024 picture in the viewer (read, decoded,
// laid out and drawn), opening a 4 MiB gfx.wad of 400 lumps and its first
// picture, and writing a 1024x1024 picture as PNG. Fixture files go to
// $PAKBENCH_DIR.
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "command/session.h"
#include "counting_reporter.h"
#include "framework/desktop.h"
#include "framework/headless.h"
#include "framework/program.h"
#include "framework/screen.h"
#include "ops/pictureout.h"
#include "ui/archivewindows.h"
#include "ui/dialogprompter.h"
#include "ui/memberlist.h"
#include "ui/memberviewer.h"
#include "ui/pakwindow.h"

namespace {

namespace fs = std::filesystem;

// The generated members only; the two pictures and gfx.wad come on top, which makes 100,003
// entries.
constexpr int kMembers = 100000;
constexpr int kSide = 1024;
// gfx.wad: 400 qpics of 102x102, 4 MiB in all.
constexpr int kLumps = 400;
// A lump is 8 bytes of size and 102 * 102 = 10,404 pixels, so 400 of them take 4,164,800 bytes,
// just under 4 MiB.
constexpr int kLumpSide = 102;

// Four bytes, lowest first, as the pak, WAD and .lmp numbers are stored: 1024 becomes 00 04 00 00.
std::string Int32(std::int32_t v) {
  std::string b(4, '\0');
  for (int i = 0; i < 4; ++i)
    b[static_cast<std::size_t>(i)] =
        static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF);
  return b;
}

// 100,000 members in 100 folders of 7 subfolders, four kinds of names, and
// two 1024x1024 pictures (a Quake .lmp and a 24-bit .tga), written byte by byte.
std::string Fixture() {
  const char* dir = std::getenv("PAKBENCH_DIR");
  const fs::path root = dir ? fs::path(dir) : fs::temp_directory_path() / "pak_viewer_bench";
  fs::create_directories(root);
  const std::string path = (root / "list-and-viewer.pak").string();
  // A file left by an earlier run is used as it is. After a change to the layout below, the old
  // one must be deleted or the change has no effect.
  if (fs::exists(path)) return path;
  // The generated members all point into this one block instead of having data of their own, which
  // keeps the file small.
  std::string data(4096, 'x');
  std::string lmp = Int32(kSide) + Int32(kSide);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) lmp += static_cast<char>((x / 4 + y / 4) & 0xFF);
  // An 18-byte TGA header: type 2 is uncompressed true colour, width and height are 16-bit with
  // the low byte first (1024 is 00 04), 24 is the bits per pixel, and 0x20 puts the first row at
  // the top.
  std::string tga(18, '\0');
  tga[2] = 2;
  tga[12] = static_cast<char>(kSide & 0xFF), tga[13] = static_cast<char>(kSide >> 8);
  tga[14] = static_cast<char>(kSide & 0xFF), tga[15] = static_cast<char>(kSide >> 8);
  tga[16] = 24;
  tga[17] = 0x20;
  // TGA stores blue, green, red. The casts keep the low 8 bits, so the blue and green ramps start
  // again after 256 pixels.
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) tga += std::string{char(x), char(y), char(x ^ y)};
  // The last number is the directory's offset, zero until the lumps are in and their total size is
  // known; bytes 8 to 11 are then overwritten.
  std::string wad = "WAD2" + Int32(kLumps) + Int32(0);
  std::string lumps;
  for (int i = 0; i < kLumps; ++i) {
    std::string qpic = Int32(kLumpSide) + Int32(kLumpSide);
    for (int p = 0; p < kLumpSide * kLumpSide; ++p) qpic += static_cast<char>((p + i) & 0xFF);
    std::string name = "LUMP" + std::to_string(i);
    name.resize(16, '\0');
    // A 32-byte directory record: offset, size stored, size unpacked (equal, as nothing is
    // compressed), type and name. The offset is the size of wad before the lump is appended, so
    // this must come before the append.
    lumps += Int32(static_cast<std::int32_t>(wad.size())) +
             Int32(static_cast<std::int32_t>(qpic.size())) +
             Int32(static_cast<std::int32_t>(qpic.size())) + std::string{'B', 0, 0, 0} + name;
    wad += qpic;
  }
  const std::string directoryAt = Int32(static_cast<std::int32_t>(wad.size()));
  wad.replace(8, 4, directoryAt);
  wad += lumps;
  // Offsets count from the start of the file, hence the 12 for the pak header: 12 + 4096 = 4108
  // for the .lmp, then 1052692 for the .tga and 4198438 for the wad. They must be taken before
  // data grows.
  const auto lmpAt = static_cast<std::int32_t>(12 + data.size());
  const auto tgaAt = static_cast<std::int32_t>(lmpAt + lmp.size());
  const auto wadAt = static_cast<std::int32_t>(tgaAt + tga.size());
  data += lmp + tga + wad;
  std::string directory;
  auto entry = [&](const std::string& name, std::int32_t position, std::int32_t length) {
    std::string e = name;
    e.resize(56, '\0');
    directory += e + Int32(position) + Int32(length);
  };
  static const char* kinds[] = {"wav", "txt", "bsp", "lmp"};
  // Number 12 becomes dir12/sub5/file12.wav at position 456 with length 2028. Positions stay below
  // 1012 and lengths below 3000, so each range ends inside the 4,096 filler bytes. As 4 divides
  // 100, a dir folder holds a single kind. The largest product, 99,999 * 7919, still fits an int.
  for (int i = 0; i < kMembers; ++i)
    entry("dir" + std::to_string(i % 100) + "/sub" + std::to_string(i % 7) + "/file" +
              std::to_string(i) + "." + kinds[i % 4],
          12 + (i * 37) % 1000, (i * 7919) % 3000);
  entry("gfx/big.lmp", lmpAt, static_cast<std::int32_t>(lmp.size()));
  entry("gfx/big.tga", tgaAt, static_cast<std::int32_t>(tga.size()));
  entry("gfx.wad", wadAt, static_cast<std::int32_t>(wad.size()));
  // The temporary stream closes at the end of this statement, so the file is complete before its
  // path is returned.
  std::ofstream(path, std::ios::binary)
      << "PACK" << Int32(static_cast<std::int32_t>(12 + data.size()))
      << Int32(static_cast<std::int32_t>(directory.size())) << data << directory;
  return path;
}

class TBenchApp : public TApplication {
 public:
  TBenchApp() { InitProgram(); }
};

// The program on a headless screen with the fixture's window open.
struct TOpenArchive {
  // Each step uses the one before: the session takes the reporter and prompter, the windows take
  // the session, and the window is looked up for the archive just opened. The closing flush draws
  // the first screen here, outside the timed loops.
  TOpenArchive() {
    TScreen::Install(std::make_unique<THeadlessScreen>(80, 25));
    app = std::make_unique<TBenchApp>();
    session = std::make_unique<TSession>(reporter, prompter);
    windows = std::make_unique<TArchiveWindows>(*session);
    session->Open(Fixture());
    window = TArchiveWindows::WindowOf(session->Current());
    TScreen::Flush(true);
  }
  // Taken down in reverse, the screen last. The resets are written out because members are
  // destroyed only after this body, which would leave the program alive after its screen is gone.
  ~TOpenArchive() {
    session->CloseAll();
    windows.reset();
    session.reset();
    app.reset();
    TScreen::Uninstall();
  }
  std::unique_ptr<TBenchApp> app;
  TCountingReporter reporter;
  TDialogPrompter prompter;
  std::unique_ptr<TSession> session;
  std::unique_ptr<TArchiveWindows> windows;
  // Borrowed, not owned: nothing here deletes it.
  TPakWindow* window = nullptr;
};

// Built on the first call and shared by the benchmarks until the process exits, so what one does
// to the window's list is still there for the next. Callers fetch it before their loop to keep the
// setup untimed.
TOpenArchive& Archive() {
  static TOpenArchive archive;
  return archive;
}

// Works on a list of its own over the window's index, so the list on the screen keeps its rows.
// One pass is two filter changes; with the filter off again, the label's second count is the full
// one.
void BM_FilterMembers(benchmark::State& state) {
  TMemberList list;
  list.Reset(&Archive().window->Archive().Index());
  int kept = 0;
  for (auto _ : state) {
    list.SetFilter("dir1*/**/*.wav");
    kept = list.Count();
    list.SetFilter("");
  }
  state.SetLabel("on and off; keeps " + std::to_string(kept) + " of " +
                 std::to_string(list.Count()));
}
BENCHMARK(BM_FilterMembers)->Unit(benchmark::kMillisecond);

void BM_SortMembers(benchmark::State& state) {
  TMemberList list;
  list.Reset(&Archive().window->Archive().Index());
  // Argument 0 sorts by size, 1 by position. Going back to name order in each pass gives the next
  // one a real sort to do.
  const TSortKey key = state.range(0) == 0 ? TSortKey::size : TSortKey::position;
  for (auto _ : state) {
    list.SetSort(key);
    list.SetSort(TSortKey::name);
  }
  state.SetLabel(state.range(0) == 0 ? "by size and back" : "by position and back");
}
BENCHMARK(BM_SortMembers)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The list's own path for a sort: keeps the focused member focused and redraws.
void BM_SortInTheWindow(benchmark::State& state) {
  TPakListBox& list = *Archive().window->ListBox;
  for (auto _ : state) {
    list.SetSort(TSortKey::size);
    TScreen::Flush(true);
    list.SetSort(TSortKey::name);
    TScreen::Flush(true);
  }
  state.SetLabel("two sorts and their screens");
}
BENCHMARK(BM_SortInTheWindow)->Unit(benchmark::kMillisecond);

void BM_KeyInTheList(benchmark::State& state) {
  TPakListBox& list = *Archive().window->ListBox;
  // Down and Up take turns, so the focus stays near where it began however many passes run.
  bool down = true;
  for (auto _ : state) {
    TEvent event;
    event.What = evKeyDown;
    event.KeyDown.KeyCode = down ? kbDown : kbUp;
    down = !down;
    list.HandleEvent(event);
    TScreen::Flush(true);
  }
  state.SetLabel("Down or Up, drawn");
}
BENCHMARK(BM_KeyInTheList)->Unit(benchmark::kMicrosecond);

void BM_MarkKeyInTheList(benchmark::State& state) {
  TPakListBox& list = *Archive().window->ListBox;
  for (auto _ : state) {
    TEvent event;
    event.What = evKeyDown;
    event.KeyDown.KeyCode = kbIns;
    list.HandleEvent(event);
    TScreen::Flush(true);
    // Keeps the focus in the first part of the list, however many passes the library chooses to
    // run.
    if (list.Focused > 1000) list.FocusItemNum(0);
  }
  state.SetLabel("Ins, drawn with the frame's count");
}
BENCHMARK(BM_MarkKeyInTheList)->Unit(benchmark::kMicrosecond);

void BM_OpenPicture(benchmark::State& state) {
  TPakWindow& window = *Archive().window;
  const char* name = state.range(0) == 0 ? "gfx/big.lmp" : "gfx/big.tga";
  // A copy of the entry, taken once, so the lookup is not timed. The name must be in the fixture,
  // as the result of Find is dereferenced unchecked.
  const TPakEntry entry = *window.Archive().Index().Find(DosToPakName(name));
  for (auto _ : state) {
    TMemberViewerWindow* viewer = OpenMemberViewer(window, entry);
    TScreen::Flush(true);
    benchmark::DoNotOptimize(viewer);
    // Deleted in each pass so that windows do not pile up on the desktop; the closing is part of
    // the time.
    delete viewer;
  }
  state.SetLabel(std::string(name) + " 1024x1024, read, decoded, drawn");
}
BENCHMARK(BM_OpenPicture)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Enter on gfx.wad (read whole, its directory checked, the list drawn), then
// Enter on its first lump (decoded, laid out, drawn), as a user does.
void BM_OpenWadAndItsFirstPicture(benchmark::State& state) {
  TPakWindow& window = *Archive().window;
  const TPakEntry entry = *window.Archive().Index().Find(DosToPakName("gfx.wad"));
  for (auto _ : state) {
    TMemberViewerWindow* list = OpenMemberViewer(window, entry);
    TScreen::Flush(true);
    // The extra 0 picks the first lump, where the call above opens the wad itself. Both windows
    // are open at once, and the picture goes first.
    TMemberViewerWindow* picture = OpenMemberViewer(window, entry, 0);
    TScreen::Flush(true);
    benchmark::DoNotOptimize(picture);
    delete picture;
    delete list;
  }
  state.SetLabel("4 MiB, 400 lumps: listed, the first drawn");
}
BENCHMARK(BM_OpenWadAndItsFirstPicture)->Unit(benchmark::kMillisecond);

// The PNG command's work: the member read and decoded, the PNG encoded and
// written to a file.
void BM_WritePng(benchmark::State& state) {
  TPakWindow& window = *Archive().window;
  const char* name = state.range(0) == 0 ? "gfx/big.lmp" : "gfx/big.tga";
  // Archive() has already made the fixture, so this call only returns its path, and the PNG goes
  // into the same folder.
  const std::string out = (fs::path(Fixture()).parent_path() / "big.png").string();
  std::int64_t bytes = 0;
  for (auto _ : state) {
    if (!WriteMemberPng(window.Archive().File(), name, out, Archive().reporter))
      state.SkipWithError("the PNG was not written");
    bytes = static_cast<std::int64_t>(fs::file_size(out));
  }
  state.SetLabel(std::string(name) + " 1024x1024 as " + (state.range(0) == 0 ? "indexed" : "RGB") +
                 " PNG, " + std::to_string(bytes) + " bytes");
}
BENCHMARK(BM_WritePng)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
