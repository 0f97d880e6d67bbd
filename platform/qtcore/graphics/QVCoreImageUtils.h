// The framework's graphics set-up: the Vulkan check, and the physical video memory the image
// caches are sized from; the compositor of the stack's documents and the aligner of layers.
#pragma once

#include <CoreFoundation/CFString.h>

#include <array>
#include <cstdint>
#include <vector>

#include "QVDocumentTypes.h"
#include "QVImage.h"
#include "QVProgress.h"

class QVCoreImageUtils {
 public:
  // 0 when a Vulkan 1.1 instance can be created for the product. A test may force another
  // result ("QVCoreImageUtils::initializeVulkan"). Nothing renders with Vulkan yet, so
  // without one this logs "Vulkan 1.1 not available: software rendering" and still answers 0.
  // User-interface thread, after the application object exists.
  static int initializeVulkan(CFStringRef productKey);
  // Whether a Vulkan 1.1 instance could be created (probed once per process; waits for a probe
  // startVulkanProbe began).
  static bool hasVulkan11();
  // Begins the probe, so that loading the Vulkan loader and the drivers it finds overlaps the
  // start's other steps: in the check program beside the running program when it is there (with
  // the OpenGL probe, so neither's drivers map into this process; QVGraphicsCheckProcess), else
  // on a thread of its own. Its answer is still taken (and acted on) where hasVulkan11 is first
  // asked. Once per process, on the user-interface thread after the application object exists
  // (which waits for it as it goes); nothing without a QGuiApplication.
  static void startVulkanProbe();
  // Waits for a probe startVulkanProbe began (before the application object goes). Any thread
  // but the probe's.
  static void finishVulkanProbe();
  // The physical video memory in MB; 0 until configureVRAM or a setter ran. Any thread.
  static int physicalVRAMInMegabytes();
  static void setPhysicalVRAMInMegabytes(int megabytes);
  // Runs the system's graphics-card probe and takes its video memory as the physical video
  // memory (0 when no card was found). Called once before the application object exists.
  static void configureVRAM();

  // (QVCoreImageUtilsComposite.cpp) A new image of the document's bounds (origin 0, 0), depth
  // and colour space with an alpha plane: the visible layers from the bottom of the stack up,
  // each blended in its mode (the effects blend's rendered modes: 'norm', 'mul ', 'scrn',
  // 'over', 'sLit', 'dark', 'lite', 'diff'; another key is logged once per document and blended
  // as normal) with its opacity (0-255), its enabled layer mask and, when given, the extra mask of
  // its index (one plane over the layer's image, such as a bug mask) multiplied in, over
  // transparency. Blocks of the result's tiles are split over threads, as many as half the image
  // budget holds a tile of every layer for (QVImageGetCacheMem; one thread at the least). 0; 1005 without a document or
  // out-parameter; 1007 when the progress is cancelled; the images' codes. How alignImages works: the motion (1:
  // Euclidean, a turn and a shift), the levels of the luminance pyramid (each half the size of the one below), the
  // iterations and the change in correlation that end each level's search, the image the others are aligned to (-1: the
  // first).
  struct AlignParams {
    int32_t motion = 1;
    int32_t levels = 4;
    int32_t iterations = 50;
    double epsilon = 0.001;
    int32_t reference = -1;
  };
  // A 4 x 4 matrix, rows first.
  using Matrix4 = std::array<double, 16>;
  // (QVCoreImageUtilsAlign.cpp) Aligns images of one size (8 or 16 bits, RGB or grey) to the
  // reference: for each image the matrix that maps its pixel positions onto the reference's (the
  // identity for the reference) and a value, 1 minus the correlation of its luminance with the
  // reference's once aligned (0: a perfect match, at or near 1: no likeness). The search runs on a
  // luminance pyramid, coarse to fine (enhanced correlation); an image where it fails is matched by
  // its features instead. 0; 1005 for fewer than two images, images of different sizes or depths,
  // a motion other than 1 or a reference outside; the images' read codes.
  static int alignImages(const AlignParams& params, const std::vector<QVImageRef>& images, int32_t& outReference,
                         std::vector<Matrix4>& outMatrices, std::vector<float>& outValues);

  static int createCompositePixels(QVDocRef doc, int32_t threads, QVProgressRef progress, QVImageRef* outImage,
                                   const std::vector<QVImageRef>* extraMasks = nullptr);
};
