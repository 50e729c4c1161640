/*
 * Tells a first write from a repeat or a replacement through a map from each destination to the
 * member that holds it.
 */
#include "ops/rundestinations.h"

#include "ops/messages.h"
#include "pak/pakverify.h"

TRunDestinations::TSecondWrite TRunDestinations::Take(const std::string& destination,
                                                      const std::string& member) {
  TSecondWrite second;
  const auto [at, isNew] = written_.try_emplace(destination, member);
  if (isNew) return second;
  second.Earlier = at->second;
  if (at->second == member) {
    second.Verdict = TVerdict::KeepFirst;
    // No EXTRACT or UNPACK names a profile: the default one's engine decides.
    const std::string engine(EngineProfiles().front().Engine);
    second.Warning = FormatText(txSecondEntryNotWritten, {member, engine, destination});
    return second;
  }
  second.Verdict = TVerdict::ReplaceEarlier;
  second.Warning = FormatText(txWrittenTwice, {destination, member, at->second});
  // The new holder is recorded, so a third member is compared with this one, and its warning names
  // it too.
  at->second = member;
  return second;
}
