// Installs the temporary ZELK_HOME for the warp tests.
#include "../images/ImageTestSupport.h"

static ::testing::Environment* const kEnvironment = ::testing::AddGlobalTestEnvironment(new ImageTestEnvironment());
