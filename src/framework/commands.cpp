/*
 * Stores the set as one bit per command from 0 to 255; changes to higher numbers are ignored.
 */
#include "framework/commands.h"

TCommandSet::TCommandSet(std::initializer_list<std::uint16_t> commands) {
  for (auto c : commands) EnableCmd(c);
}

// The range test must come first, as bitset::test throws beyond its size. Numbers from 256 on give
// false, so code that treats them as enabled has to check the range itself.
bool TCommandSet::Has(std::uint16_t command) const { return command < 256 && bits_.test(command); }

void TCommandSet::EnableCmd(std::uint16_t command) {
  if (command < 256) bits_.set(command);
}

void TCommandSet::DisableCmd(std::uint16_t command) {
  if (command < 256) bits_.reset(command);
}

void TCommandSet::EnableCmd(const TCommandSet& commands) { bits_ |= commands.bits_; }

void TCommandSet::DisableCmd(const TCommandSet& commands) { bits_ &= ~commands.bits_; }
