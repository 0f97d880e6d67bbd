// The application object's launch facts that other units read before it exists: the host
// code of the launch (0 until the application object sets it).
#pragma once

class HMApplication {
 public:
  // 0 started on its own, 1 Photoshop, 2 Lightroom, 3 the photo library, 4 Affinity Photo,
  // 5 Corel Paint, 6 Capture One.
  static int launchedFromHost();
  static void setLaunchedFromHost(int host);
};
