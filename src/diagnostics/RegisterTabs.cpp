// Linked into ulk-tool as an object file, so every detector window of the
// program gets the diagnostics tabs without the shell knowing them.
#include "DiagnosticsTabs.h"

namespace
{
const bool registered = (ulk::diag::RegisterDiagnosticsTabs(), true);
} // namespace
