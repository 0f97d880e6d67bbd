// Installs the temporary ZELK_HOME for the record tests.
#include "RecordTestSupport.h"

static ::testing::Environment* const kHome =
    ::testing::AddGlobalTestEnvironment(new zelktest::HomeEnvironment("zelk-records"));
