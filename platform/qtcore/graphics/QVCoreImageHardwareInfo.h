// What the OpenGL driver offers: whether an OpenGL 3.3 core context can be made, and the
// driver's vendor, renderer and version texts for the log.
#pragma once

#include <QString>

class QVCoreImageHardwareInfo {
 public:
  // 0 when OpenGL is usable. A test may force another result
  // ("QVCoreImageHardwareInfo::validateOpenGL"). Nothing draws with OpenGL yet, so without an
  // OpenGL 3.3 context this logs "OpenGL 3.3 not available: software rendering" and still
  // answers 0.
  static int validateOpenGL();
  // Whether an OpenGL 3.3 core context could be made on an offscreen surface. The probe runs
  // once per process, on the user-interface thread after the application object exists;
  // without a GUI application there is no context. When the check program was begun
  // (QVCoreImageUtils::startVulkanProbe) its answer is taken instead.
  static bool hasOpenGL33();
  // The driver's GL_VENDOR, GL_RENDERER and GL_VERSION texts ("4.5 (Core Profile) Mesa
  // 22.3.6"); null strings when no context was made.
  static QString openGLVendor();
  static QString openGLRenderer();
  static QString openGLVersionEx();

  // Tests: answers as if a usable context had given these texts; no probe runs after it.
  static void setOpenGLTextsForTesting(const QString& vendor, const QString& renderer, const QString& version);
  // Tests: forgets the texts set or probed, so the next question probes again.
  static void resetOpenGLProbeForTesting();
};
