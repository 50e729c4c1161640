// The table from an outcome to its line: what each outcome blames, its kind
// and its text, for one step that read one thing and wrote another.
#include "ops/outcome.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Feeds fixed outcomes to OutcomeLine and ReportOutcome and compares the resulting kind and
// wording exactly. The table test calls OutcomeLine directly; the next one hands ReportOutcome a
// recording reporter, TLines, to see whether a line arrives and what the return value says about
// it. The last test covers how a TReportKind prints in gtest messages. The tests share no state.
TEST(OutcomeLineTest, EachOutcomeBlamesWhatItsRowSays) {
  // Four different strings, so the text shows which subject was picked: a read error has to show
  // MAPS/E1M1.BSP and a write error OUT/E1M1.BSP. Were two of them equal, a mix-up between them
  // would pass.
  const TSubjects subjects{"G.PAK", "MAPS/E1M1.BSP", "OUT/E1M1.BSP", "maps/../x"};
  struct Case {
    TOutcome outcome;
    TReportKind kind;
    std::string text;
  };
  // Rows with inner braces pair a fault with a detail. ENOSPC adds the system's own wording after
  // the path, while the pakReadError row carries no errno and shows the path alone.
  const std::vector<Case> cases{
      {pakNoMemory, TReportKind::Failure, "Error : not enough memory"},
      {pakInvalid, TReportKind::Refusal, "Error : no valid pak file"},
      {pakNotFound, TReportKind::Refusal, "Error : resource not found"},
      {pakReadError, TReportKind::Failure, "Error : read error (MAPS/E1M1.BSP)"},
      {{pakWriteError, ENOSPC},
       TReportKind::Failure,
       "Error : write error (OUT/E1M1.BSP: No space left on device)"},
      {pakBadMember, TReportKind::Failure, "Error : member outside file (MAPS/E1M1.BSP)"},
      {pakTooLarge, TReportKind::Refusal, "Error : archive too large (G.PAK)"},
      {pakInUse, TReportKind::Refusal, "Error : archive in use (G.PAK)"},
      {pakNameBadComponent, TReportKind::Refusal, "Error : bad name component (maps/../x)"},
      {pakNameTaken, TReportKind::Refusal, "Error : name already in use (maps/../x)"},
      {pakOverlapping, TReportKind::Refusal, "Error : overlapping members (G.PAK)"},
      {{TFault::NotCreated, ENOENT},
       TReportKind::Failure,
       "Error : can't create file OUT/E1M1.BSP (no such folder: OUT)"},
      {TFault::NotOpened, TReportKind::Warning, "Error  : can't open file MAPS/E1M1.BSP"},
      {{TFault::NoSuchFile, ENOENT},
       TReportKind::Failure,
       "Error : No such file or directory (MAPS/E1M1.BSP)"},
      {TFault::LinkInTheWay, TReportKind::Refusal,
       "Error : a link stands in the way (OUT/E1M1.BSP)"},
      {TFault::OpenArchive, TReportKind::Refusal,
       "Error : MAPS/E1M1.BSP is an open archive; close it to add it"},
      {TFault::NoMatch, TReportKind::Refusal, "Error : no member matches maps/../x"},
      {TFault::NothingToUndo, TReportKind::Refusal, "Error : nothing to undo in G.PAK"},
      {TFault::NothingToRedo, TReportKind::Refusal, "Error : nothing to redo in G.PAK"},
      {{TFault::NamePassedBy, pakNameAbsolute},
       TReportKind::Warning,
       "Error : name begins with / (maps/../x)"},
  };
  for (const Case& c : cases) {
    const TOutcomeLine line = OutcomeLine(c.outcome, subjects);
    EXPECT_EQ(line.Text, c.text);
    // The text is streamed because the loop sets no trace; without it a wrong kind would not tell
    // its row.
    EXPECT_EQ(line.Kind, c.kind) << c.text;
  }
}

// A reporter that keeps the lines it is given.
class TLines : public TReporter {
 public:
  void Report(TReportKind kind, std::string_view text) override {
    // Copied, since a string_view owns nothing and its buffer may be gone when the test looks.
    Lines.push_back({kind, std::string(text)});
  }
  std::vector<std::pair<TReportKind, std::string>> Lines;
};

TEST(OutcomeLineTest, OnlyAnOutcomeThatIsNotOkIsReported) {
  TLines lines;
  EXPECT_FALSE(ReportOutcome(lines, pakOk, {}));
  EXPECT_TRUE(lines.Lines.empty());
  EXPECT_TRUE(ReportOutcome(lines, pakWriteError, {.Written = "G.PAK"}));
  // An assertion that stops the test, as index 0 below is out of range on an empty list.
  ASSERT_EQ(lines.Lines.size(), 1u);
  EXPECT_EQ(lines.Lines[0].first, TReportKind::Failure);
  EXPECT_EQ(lines.Lines[0].second, "Error : write error (G.PAK)");
}

}  // namespace

namespace {

TEST(ReportKindTest, AFailingAssertionNamesTheKind) {
  EXPECT_EQ(::testing::PrintToString(TReportKind::Refusal), "Refusal");
  EXPECT_EQ(::testing::PrintToString(TReportKind::Warning), "Warning");
}

}  // namespace
