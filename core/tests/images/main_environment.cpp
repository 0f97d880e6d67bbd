// Installs the temporary ZELK_HOME and starts the blitters for the image handle tests.
#include "ImageTestSupport.h"

static ::testing::Environment* const kEnvironment = ::testing::AddGlobalTestEnvironment(new ImageTestEnvironment());
