// Placeholder for the end of a host round trip until host integration lands: no host starts the
// application for a round trip yet, so there is nothing to end or hide; the request is logged.
#include "HMUtils.h"
#include "QVLog.h"

void HMUtils::conduitQuitOrHideApp() { QVLog(CFSTR("HMUtils::conduitQuitOrHideApp() waits for host integration")); }
