/*
 * Checks that an output stream can be bound to a terminal view and later gets its own destination
 * back. AssignDevice diverts what is written, and either ReleaseDevice or the terminal's
 * destruction ends that. The first two tests use string streams, the last one std::cout with a
 * real descriptor behind it.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <iostream>
#include <sstream>

#include "framework/terminalview.h"

namespace {

TEST(DeviceTest, ABoundStreamWritesIntoTheTerminalAndReleasedWritesWhereItDidBefore) {
  std::ostringstream stream;
  stream << "before ";
  TTerminal terminal(TRect(0, 0, 20, 5), nullptr, nullptr, 1000);
  AssignDevice(stream, &terminal);
  stream << "bound " << 42 << '\n' << "and more";
  EXPECT_EQ(terminal.Line(0), "bound 42");
  EXPECT_EQ(terminal.Line(1), "and more");
  ReleaseDevice(stream);
  stream << "after";
  EXPECT_EQ(stream.str(), "before after");
  EXPECT_EQ(terminal.LineCount(), 2);
  ReleaseDevice(stream);  // a second release changes nothing
  EXPECT_TRUE(stream.good());
}

// The second binding replaces the first without remembering it as the original. When the inner
// block destroys the second terminal, the stream returns to its own buffer, not to the first
// terminal.
TEST(DeviceTest, RebindingKeepsTheOriginalAndADestroyedTerminalLetsGo) {
  std::ostringstream stream;
  TTerminal first(TRect(0, 0, 20, 5), nullptr, nullptr, 1000);
  {
    TTerminal second(TRect(0, 0, 20, 5), nullptr, nullptr, 1000);
    AssignDevice(stream, &first);
    AssignDevice(stream, &second);
    stream << "to second\n";
    EXPECT_EQ(second.Line(0), "to second");
    EXPECT_EQ(first.LineCount(), 0);
  }
  stream << "unbound";
  EXPECT_EQ(stream.str(), "unbound");
}

// std::cout bound to a terminal, then released: later output reaches the
// process's real standard output (here a file put in place of descriptor 1).
TEST(DeviceTest, StandardOutputAfterReleaseReachesTheRealOutput) {
  char path[] = "/tmp/pakdev-XXXXXX";
  const int file = mkstemp(path);
  ASSERT_GE(file, 0);
  // Output still buffered has to leave before descriptor 1 is swapped, or it would end up in the
  // file.
  std::cout.flush();
  std::fflush(stdout);
  const int saved = dup(STDOUT_FILENO);
  ASSERT_GE(saved, 0);
  ASSERT_GE(dup2(file, STDOUT_FILENO), 0);

  TTerminal terminal(TRect(0, 0, 20, 5), nullptr, nullptr, 1000);
  AssignDevice(std::cout, &terminal);
  std::cout << "into the console\n";
  std::cout.flush();
  ReleaseDevice(std::cout);
  std::cout << "to standard output\n";
  std::cout.flush();
  std::fflush(stdout);

  // Restored before the expectations, so that a failure message goes to the real output.
  dup2(saved, STDOUT_FILENO);
  close(saved);
  close(file);
  std::ifstream in(path);
  std::stringstream written;
  written << in.rdbuf();
  unlink(path);
  EXPECT_EQ(terminal.Line(0), "into the console");
  EXPECT_EQ(written.str(), "to standard output\n");
}

}  // namespace
