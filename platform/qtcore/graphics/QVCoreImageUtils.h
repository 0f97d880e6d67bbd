// The framework's graphics set-up: the Vulkan check, and the physical video memory the image
// caches are sized from.
#pragma once

#include <CoreFoundation/CFString.h>

class QVCoreImageUtils {
 public:
  // 0 when a Vulkan 1.1 instance can be created for the product. A test may force another
  // result ("QVCoreImageUtils::initializeVulkan"). Nothing renders with Vulkan yet, so
  // without one this logs "Vulkan 1.1 not available: software rendering" and still answers 0.
  // User-interface thread, after the application object exists.
  static int initializeVulkan(CFStringRef productKey);
  // Whether a Vulkan 1.1 instance could be created (probed once per process).
  static bool hasVulkan11();
  // The physical video memory in MB; 0 until configureVRAM or a setter ran. Any thread.
  static int physicalVRAMInMegabytes();
  static void setPhysicalVRAMInMegabytes(int megabytes);
  // Runs the system's graphics-card probe and takes its video memory as the physical video
  // memory (0 when no card was found). Called once before the application object exists.
  static void configureVRAM();
};
