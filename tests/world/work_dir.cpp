// The whole test program runs in a scratch directory of its own, so the
// record tables that the roster touches read and write their files there.
// Built before main, it goes after the tables (made on first use) have
// written their files at exit.
#include "tests/support/scratch_dir.h"

namespace {

const ScratchDir g_workDir(ScratchDir::kEnter);

}  // namespace
