#pragma once

// What the entries of the dealer link share: the main window whose context they read, and the
// dealer test server. Their floors reach the dealer through FloorConnection's bare ODBC calls.

#include "bench.h"

#include <QString>

class frmMain;

namespace bench {

// The main window shown and filled for the bench company's account, whose context the dealer
// link's windows read.
frmMain *filledMainWindow(Run &run);

// Points the fixture at the dealer test server; false (with a row saying so) without one.
bool useDealerServer(Run &run, Row *skipped);

} // namespace bench
