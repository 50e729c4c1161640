// TGameFolder: a game folder as pakdesk holds it open: the stack the profile's
// engine builds from the base game and the mod, and what the stack's files
// refer to that nothing in it provides. Both are read once, at opening; the
// packs stay open, read-only, as long as the folder is.
#pragma once

#include <memory>
#include <string>

#include "game/gamestack.h"
#include "game/referencecheck.h"
#include "ops/report.h"

class TGameFolder {
 public:
  // Reports "Opening game folder BASEDIR for PROFILE[, mod MOD]", a warning
  // for each pack left out and each referring file that could not be read,
  // then the totals ("N files from N sources, N shadowed, N missing"). None,
  // after an error line, when the stack cannot be built.
  static std::unique_ptr<TGameFolder> Open(const std::string& baseDir, const std::string& mod,
                                           const TGameProfile& profile, TReporter& reporter);

  const TGameProfile& Profile() const { return stack_->Profile(); }
  const TGameStack& Stack() const { return *stack_; }
  const TReferenceCheck& References() const { return references_; }
  // "BASEDIR (PROFILE, mod MOD)", or without the mod.
  std::string Title() const;
  // The files that shadow at least one copy.
  std::size_t ShadowingFiles() const;

 private:
  TGameFolder(std::string baseDir, std::string mod, std::unique_ptr<TGameStack> stack)
      : baseDir_(std::move(baseDir)), mod_(std::move(mod)), stack_(std::move(stack)) {}

  std::string baseDir_;
  std::string mod_;
  std::unique_ptr<TGameStack> stack_;
  TReferenceCheck references_;
};
