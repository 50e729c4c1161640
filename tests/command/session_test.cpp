// The session and the interpreter on their own, without the application: the
// archives the session owns, which one is current, and the kinds of the lines
// a command reports.
#include "command/session.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "command/session_fixture.h"

namespace {

TEST_F(SessionTest, ClosingTheCurrentArchiveHandsOverToTheOneCurrentBefore) {
  WriteFile("A.PAK", PakBytes({}));
  WriteFile("B.PAK", PakBytes({}));
  WriteFile("C.PAK", PakBytes({}));
  TArchive* a = session.Open("A.PAK");
  TArchive* b = session.Open("B.PAK");
  TArchive* c = session.Open("C.PAK");
  ASSERT_NE(c, nullptr);
  session.TurnTo(*a);  // A, then C, B before it
  session.StartRecording();
  Mark();
  ASSERT_TRUE(session.Close(*a));
  EXPECT_EQ(session.Current(), c);
  EXPECT_EQ(NewLines(), (std::vector<std::string>{"A.PAK was closed"}));
  // A recording notes the turn, so that playing it back works on the same archive.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"OPEN C.PAK"}));
  ASSERT_TRUE(session.Close(*b));
  EXPECT_EQ(session.Current(), c) << "closing another archive leaves the current one";
  ASSERT_TRUE(session.Close(*c));
  EXPECT_EQ(session.Current(), nullptr);
  EXPECT_TRUE(session.Archives().Items().empty());
}

TEST_F(SessionTest, OpeningAFileThatIsOpenTurnsToItsArchive) {
  WriteFile("A.PAK", PakBytes({{"M", "m"}}));
  WriteFile("B.PAK", PakBytes({}));
  TArchive* a = session.Open("A.PAK");
  session.Open("B.PAK");
  EXPECT_EQ(session.Open("./A.PAK"), a);
  EXPECT_EQ(session.Current(), a);
  EXPECT_EQ(session.Archives().Items().size(), 2u);
  // A file that holds no archive is reported, and the current one stays.
  WriteFile("BAD.PAK", "no archive");
  Mark();
  EXPECT_EQ(session.Open("BAD.PAK"), nullptr);
  EXPECT_EQ(session.Current(), a);
  EXPECT_EQ(NewOfKind(TReportKind::Refusal),
            (std::vector<std::string>{"Error : no valid pak file"}));
}

TEST_F(SessionTest, EachLineOfACommandHasItsKind) {
  WriteFile("A.PAK", PakBytes({{"DOC/A.TXT", "a"}, {"B.BIN", "b"}}));
  ExecuteCommand(session, "OPEN A.PAK");
  Mark();
  ExecuteCommand(session, "EXTRACT *.TXT");
  ExecuteCommand(session, "ADD");
  ExecuteCommand(session, "FROB");
  const std::vector<TRecordingReporter::TLine> expected{
      {TReportKind::Echo, "Command>EXTRACT *.TXT"},
      {TReportKind::Progress, "Extracting file *.TXT into ./"},
      {TReportKind::Skip, "B.BIN was skipped"},
      {TReportKind::Progress, "Extracting file DOC/A.TXT into ./A.TXT"},
      {TReportKind::Progress, "1 member extracted (1 byte), 0 not extracted"},
      {TReportKind::Echo, "Command>ADD"},
      {TReportKind::Failure, "refused ADD"},  // the prompter's, as pakrun's names what is missing
      {TReportKind::Echo, "Command>FROB"},
      {TReportKind::Warning, "Unknown command"},
  };
  const std::vector<TRecordingReporter::TLine>& lines = Reporter().Lines;
  ASSERT_GE(lines.size(), expected.size());
  const std::size_t first = lines.size() - expected.size();
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(lines[first + i].Kind, expected[i].Kind) << expected[i].Text;
    EXPECT_EQ(lines[first + i].Text, expected[i].Text);
  }
  EXPECT_EQ(ReadFile("A.TXT"), "a");
}

}  // namespace
