// Installs the temporary ZELK_HOME for the paging tests.
#include "PagingTestSupport.h"

static ::testing::Environment* const kHome = ::testing::AddGlobalTestEnvironment(new PagingHome());
