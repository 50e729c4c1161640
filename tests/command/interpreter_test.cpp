// The interpreter: verb matching by prefix, the argument split, the echo, and
// what each verb's action receives.
#include "command/interpreter.h"

#include <gtest/gtest.h>

#include "command/session_fixture.h"

namespace {

TEST(ParseCommandTest, VerbsAndArguments) {
  struct Case {
    std::string text;
    std::string verb;  // empty for none
    std::string arg1;
    std::string arg2;
  };
  const std::vector<Case> cases{
      {"open game.pak", "OPEN", "game.pak", ""},
      {" OPEN X", "", "", ""},
      {"", "", "", ""},
      {"OPENX.PAK", "OPEN", ".PAK", ""},
      {"OPEN,X.PAK", "OPEN", "X.PAK", ""},
      {"INFORMATION", "INFO", "MATION", ""},
      {"QUITE", "QUIT", "", ""},
      {"RECORD", "REC", "RD", ""},
      {"ADD A B C", "ADD", "A", "B"},
      {"ADD  B", "ADD", "", "B"},
      {"EXTRACT  B", "EXTRACT", "", "B"},
      {"ADD A ", "ADD", "A", ""},
      {"CREATE", "CREATE", "", ""},
      {"RunScript job.cmd", "RUNSCRIPT", "job.cmd", ""},
      {"CLOSE", "CLOSE", "", ""},
      {"ABOUT now", "ABOUT", "now", ""},
      {"ADD Mixed.Case Member/Name", "ADD", "Mixed.Case", "Member/Name"},
      // An argument in double quotes may hold blanks; a quote that does not
      // close before a blank or the end is an ordinary character.
      {"ADD \"my file.txt\" \"docs/a b.txt\"", "ADD", "my file.txt", "docs/a b.txt"},
      {"EXTRACT *.* \"my out/\" rest", "EXTRACT", "*.*", "my out/"},
      {"OPEN \"x.pak\"", "OPEN", "x.pak", ""},
      {"ADD \"\" B", "ADD", "", "B"},
      {"ADD \"a b\"c d", "ADD", "\"a", "b\"c"},
      {"ADD \"unclosed name", "ADD", "\"unclosed", "name"},
      {"ADD a\"b\" c", "ADD", "a\"b\"", "c"},
      // Inside quotes a doubled quote stands for one.
      {"ADD \"x \"\"y.txt\" \"m \"\"n.txt\"", "ADD", "x \"y.txt", "m \"n.txt"},
      {"ADD \"\"\"\" b", "ADD", "\"", "b"},
      {"ADD \"a\"\"\" b", "ADD", "a\"", "b"},
      {"ADD \"a\"\"b c", "ADD", "\"a\"\"b", "c"},
      {"OPE", "", "", ""},
      {"HELP", "", "", ""},
  };
  for (const Case& c : cases) {
    const TParsedCommand parsed = ParseCommand(c.text);
    EXPECT_EQ(parsed.Verb == nullptr ? "" : std::string(parsed.Verb->Name), c.verb)
        << '"' << c.text << '"';
    EXPECT_EQ(parsed.Arg1, c.arg1) << '"' << c.text << '"';
    EXPECT_EQ(parsed.Arg2, c.arg2) << '"' << c.text << '"';
  }
}

// Every name, written as a command holds it, reads back as itself.
TEST(QuoteArgumentTest, AnyNameReadsBackAsItself) {
  const struct {
    std::string name;
    std::string written;
  } cases[] = {
      {"plain.txt", "plain.txt"},
      {"my file.txt", "\"my file.txt\""},
      {"", "\"\""},
      {"a\"b", "a\"b"},
      {"\"x", "\"\"\"x\""},
      {"x\"", "x\""},
      {"\"", "\"\"\"\""},
      {"x \"y.txt", "\"x \"\"y.txt\""},
      {"a\" b", "\"a\"\" b\""},
      {"\"q\" \"r\"", "\"\"\"q\"\" \"\"r\"\"\""},
      {" lead", "\" lead\""},
      {"trail ", "\"trail \""},
      {"\"\"", "\"\"\"\"\"\""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(QuoteArgument(c.name), c.written) << c.name;
    for (const std::string& other : {std::string("second"), std::string("a \"b\" c")}) {
      const TParsedCommand parsed =
          ParseCommand("ADD " + QuoteArgument(c.name) + ' ' + QuoteArgument(other));
      EXPECT_EQ(parsed.Arg1, c.name) << c.name;
      EXPECT_EQ(parsed.Arg2, other) << c.name;
    }
  }
}

TEST(VerbTableTest, NoVerbBeginsWithAnother) {
  // Verbs match by their beginning: one that began with another would never run.
  for (const TVerb& verb : Verbs()) {
    for (const TVerb& other : Verbs()) {
      if (&verb == &other) continue;
      EXPECT_FALSE(verb.Name.starts_with(other.Name)) << verb.Name << " begins with " << other.Name;
    }
  }
}

TEST(VerbTableTest, EveryRowIsWhole) {
  for (const TVerb& verb : Verbs()) {
    EXPECT_NE(verb.Action, nullptr) << verb.Name;
    EXPECT_TRUE(verb.Usage.starts_with(verb.Name)) << verb.Name;
    EXPECT_EQ(FindVerb(verb.Name), &verb);
    if (verb.MenuCommand != 0) {
      EXPECT_EQ(VerbForMenuCommand(verb.MenuCommand), &verb);
    }
    // A verb that asks says what pakrun names as missing, but VERIFY, which
    // pakrun runs with the profile used last.
    if (verb.AskWhen != TAskWhen::Never) {
      EXPECT_NE(verb.Question, TQuestion::None) << verb.Name;
      EXPECT_EQ(verb.Missing.has_value(), verb.Name != "VERIFY") << verb.Name;
    }
    EXPECT_GE(verb.JournalArgs, 0);
    EXPECT_LE(verb.JournalArgs, 2);
  }
}

TEST(VerbTableTest, UsageListsTheVerbsAsHelpShowsThem) {
  EXPECT_EQ(VerbUsageText(72),
            "Commands: OPEN name, CREATE name, GAME folder [[profile:]mod], CLOSE,\n"
            "INFO, ADD file|folder [member|prefix], EXTRACT wildcard [directory],\n"
            "UNPACK [pattern [folder]], VERIFY [profile], DELETE pattern,\n"
            "RENAME old new, PNG picture file.png, COMPACT, UNDO, REDO,\n"
            "RUNSCRIPT name, ABOUT, REC [name], QUIT.\n");
}

TEST(UpcaseTextTest, UmlautsAndLettersOnly) {
  const std::string in{'\x84', '\x94', '\x81', 'a', 'z', 'A', '1', '\x82', '\xE1', '{', '`'};
  const std::string out{'\x8E', '\x99', '\x9A', 'A', 'Z', 'A', '1', '\x82', '\xE1', '{', '`'};
  EXPECT_EQ(UpcaseText(in), out);
  EXPECT_EQ(UpcaseText("abcdefghijklmnopqrstuvwxyz"), "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
}

using InterpreterTest = SessionTest;

TEST_F(InterpreterTest, EveryTextIsEchoedAndAnUnknownOneSaysSo) {
  ExecuteCommand(session, "");
  ExecuteCommand(session, " OPEN X");
  ExecuteCommand(session, "INFO");
  EXPECT_EQ(NewLines(), (std::vector<std::string>{"Command>", "Unknown command", "Command> OPEN X",
                                                  "Unknown command", "Command>INFO"}));
}

TEST_F(InterpreterTest, OpenReceivesTheWholeLongName) {
  // A name of 300 characters is longer than a file name may be: the archive
  // cannot be opened, but the action got all of it.
  const std::string name(300, 'n');
  ExecuteCommand(session, "OPEN " + name);
  EXPECT_EQ(NewLines().at(1), ("Opening PAK file " + name).substr(0, 253));
}

}  // namespace
