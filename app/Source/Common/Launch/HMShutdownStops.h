// The ordered shutdown's stops of the services above the file operations (the browse sources'
// model, preview discovery, the merge managers, the pixel creator), given to it as the program starts.
#pragma once

namespace HMShutdownStops {
// Hands the stops to HMShutdownCmd; calling it again gives the same stops.
void install();
}  // namespace HMShutdownStops
