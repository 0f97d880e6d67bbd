// Installs the temporary ZELK_HOME for the colour tests.
#include "Colour2TestSupport.h"

static ::testing::Environment* const kEnvironment = ::testing::AddGlobalTestEnvironment(new ImageTestEnvironment());
