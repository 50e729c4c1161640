// The progress window as the extraction drives it through the console
// reporter: broadcasts in, the bar's cells and the status text on the screen out.
#include "ui/progressdialog.h"

#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <vector>

#include "framework/palette.h"
#include "framework/screen.h"
#include "ops/progressstream.h"
#include "pak/pakfile.h"
#include "runtime/displaytext.h"
#include "support/headless_fixture.h"
#include "ui/consolereporter.h"

namespace {

constexpr std::string_view lightShade = "░";
constexpr std::string_view darkShade = "▓";
constexpr int barWidth = 55;

class ProgressTest : public HeadlessAppTest {
 protected:
  void TearDown() override {
    CloseProgress();
    HeadlessAppTest::TearDown();
  }

  // The bar's row on the screen buffer, as shade characters.
  static std::string BarCells() {
    const TPoint at = ProgressDialog->Bar()->MakeGlobal({0, 0});
    std::string cells;
    for (int x = 0; x < barWidth; ++x) cells += EncodeUtf8(TScreen::At(at.X + x, at.Y).Char);
    return cells;
  }
  static std::string Shades(int dark) {
    return Repeated(darkShade, dark) + Repeated(lightShade, barWidth - dark);
  }
  static void Send(std::uint16_t command, std::int32_t info) {
    Message(ProgressDialog, evBroadcast, command, info);
  }
  // The status text row as the screen shows it (the line is drawn as the
  // screen is next shown), without the blanks around the centred text.
  static std::string StatusText() {
    TScreen::Flush(true);
    const TPoint at = ProgressDialog->TextLine()->MakeGlobal({0, 0});
    std::string row;
    for (int x = 0; x < barWidth; ++x) row += EncodeUtf8(TScreen::At(at.X + x, at.Y).Char);
    const auto first = row.find_first_not_of(' ');
    return first == std::string::npos ? ""
                                      : row.substr(first, row.find_last_not_of(' ') - first + 1);
  }
};

TEST_F(ProgressTest, BarShowsTheShareOfTotalWithoutOverflow) {
  struct Case {
    std::int32_t total;
    std::int32_t value;
    int percentage;
    int dark;
  };
  const Case cases[] = {
      {1000, 333, 33, 18},          {1000, 1000, 100, 55},       {0, 500, 0, 0},
      {60000000, 30000000, 50, 27}, {1000, 2000, 200, 55},       {1000, -1, 0, 0},
      {100, -50, -50, 0},           {INT_MAX, INT_MAX, 100, 55}, {1000, 0, 0, 0},
      {1, INT_MAX, INT_MAX, 55},    {-1, INT_MAX, INT_MIN, 0},
  };
  OpenProgress("Extracting");
  ASSERT_NE(ProgressDialog, nullptr);
  for (const Case& c : cases) {
    Send(cmProgressTotal, c.total);
    Send(cmProgressValue, c.value);
    EXPECT_EQ(ProgressDialog->Bar()->Percentage(), c.percentage) << c.value << " of " << c.total;
    EXPECT_EQ(BarCells(), Shades(c.dark)) << c.value << " of " << c.total;
  }
}

TEST_F(ProgressTest, BroadcastsSetTotalValueAndAdvance) {
  OpenProgress("Extracting");
  TProgressBar& bar = *ProgressDialog->Bar();
  Send(cmProgressTotal, 200);
  EXPECT_EQ(bar.Total, 200);
  EXPECT_EQ(bar.Value, 0);
  Send(cmProgressAdvance, 50);
  Send(cmProgressAdvance, 50);
  EXPECT_EQ(bar.Value, 100);
  EXPECT_EQ(BarCells(), Shades(27));
  Send(cmProgressValue, 150);
  EXPECT_EQ(bar.Value, 150);
  // A new total starts the bar again from nothing.
  Send(cmProgressTotal, 400);
  EXPECT_EQ(bar.Value, 0);
  EXPECT_EQ(BarCells(), Shades(0));
  // Broadcasts it does not know leave it alone.
  Send(cmProgressAdvance + 100, 999);
  EXPECT_EQ(bar.Total, 400);
  EXPECT_EQ(bar.Value, 0);
}

TEST_F(ProgressTest, NewWindowShowsScanningAndAnEmptyBarInTheDialogFrameColour) {
  OpenProgress("Extracting");
  ASSERT_NE(ProgressDialog, nullptr);
  EXPECT_EQ(ProgressDialog->Bar()->Total, 1);
  EXPECT_EQ(ProgressDialog->Bar()->Value, 0);
  EXPECT_EQ(ProgressDialog->Flags, 0);
  EXPECT_EQ(ProgressDialog->Size, (TPoint{59, 7}));
  // Centred on the 80 x 23 desktop below the menu bar.
  EXPECT_EQ(ProgressDialog->MakeGlobal({0, 0}), (TPoint{10, 9}));
  EXPECT_EQ(StatusText(), "Scaning PAK");
  EXPECT_NE(Row(9).find("Extracting"), std::string::npos) << Dump();
  EXPECT_EQ(RowText(12, 12, 55), Shades(0)) << Dump();
  // Index 1 of the gray dialog: the passive frame colour.
  EXPECT_EQ(Attr(12, 12), static_cast<std::uint8_t>(CAppColor[31]));
}

TEST_F(ProgressTest, OpeningTwiceKeepsTheFirstWindowAndClosingTwiceIsHarmless) {
  OpenProgress("Extracting");
  TProgressDialog* first = ProgressDialog;
  SetProgressText("File A to B");
  OpenProgress("Other");
  EXPECT_EQ(ProgressDialog, first);
  EXPECT_EQ(ProgressDialog->Title, "Extracting");
  EXPECT_EQ(StatusText(), "File A to B");
  CloseProgress();
  EXPECT_EQ(ProgressDialog, nullptr);
  EXPECT_EQ(Row(9).find("Extracting"), std::string::npos) << Dump();
  CloseProgress();
  EXPECT_EQ(ProgressDialog, nullptr);
  // Reports without a window go nowhere.
  SetProgressText("lost");
  Send(cmProgressValue, 5);
}

TEST_F(ProgressTest, LongTextShowsItsFirstWrappedPieceCentred) {
  OpenProgress("Extracting");
  SetProgressText(
      "File VERY/LONG/FOLDER/NAME/WITH/PARTS/MEMBER.TXT to /tmp/some/destination/dir/MEMBER.TXT");
  EXPECT_EQ(StatusText(), "File VERY/LONG/FOLDER/NAME/WITH/PARTS/MEMBER.TXT to");
  SetProgressText(std::string(70, 'x'));
  EXPECT_EQ(StatusText(), std::string(55, 'x'));
}

// The console reporter, noting the bar's dark cells on the screen each time
// it has shown the progress of a block.
class TBarSampler : public TConsoleReporter {
 public:
  void ProgressValue(std::int64_t bytes) override {
    TConsoleReporter::ProgressValue(bytes);
    if (ProgressDialog == nullptr) return;
    const TPoint at = ProgressDialog->Bar()->MakeGlobal({0, 0});
    int dark = 0;
    for (int x = 0; x < barWidth; ++x) dark += TScreen::At(at.X + x, at.Y).Char == U'▓';
    Seen.push_back(dark);
  }
  std::vector<int> Seen;
};

// The archive's file hidden from the kernel's copy: its bytes reach the
// progress stream through writes, however the file system would copy them.
class TWrittenThroughStream : public TDosStream {
 public:
  using TDosStream::TDosStream;
  int FileHandle() const override { return -1; }
};

TEST_F(ProgressTest, StreamReportsTheBytesBeforeEachBlock) {
  const auto folder =
      std::filesystem::temp_directory_path() / ("pakdesk-progress-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string archiveName = (folder / "two.pak").string();
  // Twenty blocks: more than one run of the copy, and large enough (1 MiB) for
  // the copy's reservation.
  constexpr int blocks = 20;
  const std::string data(blocks * std::size_t{pakCopyBlockSize}, 'd');
  {
    std::ofstream(folder / "member.bin", std::ios::binary) << data;
    auto archive = TPakFile::Init(std::make_unique<TDosStream>(archiveName, stCreate));
    ASSERT_NE(archive, nullptr);
    TDosStream source((folder / "member.bin").string(), stOpenRead);
    ASSERT_EQ(archive->Add(DosToPakName("member.bin"), &source), pakOk);
  }
  auto archive = TPakFile::Init(std::make_unique<TWrittenThroughStream>(archiveName, stOpenRead));
  ASSERT_NE(archive, nullptr);

  TBarSampler reporter;
  reporter.BeginProgress("Extracting");
  ASSERT_NE(ProgressDialog, nullptr);
  reporter.ProgressTotal(static_cast<std::int64_t>(data.size()));
  const std::string outName = (folder / "out.bin").string();
  {
    TProgressStream out(outName, stCreate, reporter);
    EXPECT_EQ(archive->Extract(DosToPakName("member.bin"), out), pakOk);
  }
  // The bar moves before every block, 5 % of its 55 cells each time, however
  // the blocks are grouped into writes; it is never full.
  EXPECT_EQ(reporter.Seen, (std::vector<int>{0,  2,  5,  8,  11, 13, 16, 19, 22, 24,
                                             27, 30, 33, 35, 38, 41, 44, 46, 49, 52}));
  EXPECT_EQ(ProgressDialog->Bar()->Value, (blocks - 1) * pakCopyBlockSize);

  // Without a window the stream is a plain file stream.
  reporter.EndProgress();
  EXPECT_EQ(ProgressDialog, nullptr);
  {
    TProgressStream out(outName, stCreate, reporter);
    EXPECT_EQ(archive->Extract(DosToPakName("member.bin"), out), pakOk);
  }
  std::ifstream in(outName, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), data);
  std::filesystem::remove_all(folder);
}

}  // namespace
