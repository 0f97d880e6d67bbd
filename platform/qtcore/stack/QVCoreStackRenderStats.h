// What one render of an edit stack did: which decode served it and how long each stage took
// (milliseconds), for tools and benchmarks that ask for it through the render request.
#pragma once

struct QVCoreStackRenderStats {
  bool halfDecode = false;
  bool geometryCached = false;
  double decodeMs = 0, mipsMs = 0, geometryMs = 0, developMs = 0, outputMs = 0, totalMs = 0;
  // The geometry's bands' processor time (geometryMs is their wall time, waits for a processor too).
  double geometryCpuMs = 0;
};
