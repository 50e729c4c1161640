// VERIFY on an open archive: what the engine of a profile will see of it, as
// the file will hold it once written back.
#pragma once

#include "ops/archive.h"
#include "ops/report.h"
#include "pak/pakverify.h"

// One line a finding, reported as it is found, and a summary line. Errors are
// failures that need no box of their own (Warning), warnings plain lines; the
// summary is a Failure when any error was found, so that pakdesk shows one box
// for the whole run. A check without the memory it needs ends, after the
// lines it reported, with the pakNoMemory outcome's line in place of the
// summary.
void VerifyArchive(TArchive& archive, TReporter& reporter, const TEngineProfile& profile);

// The profile VERIFY used last (the first one until one is used): the one its
// question offers.
const TEngineProfile& LastVerifyProfile();
void SetLastVerifyProfile(const TEngineProfile& profile);
