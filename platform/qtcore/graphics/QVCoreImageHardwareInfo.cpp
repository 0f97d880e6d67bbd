// The OpenGL probe's answers: the check program's, or one core-profile context made here.
#include "QVCoreImageHardwareInfo.h"

#include "QVGraphicsCheckProcess.h"
#include "QVGraphicsProbe.h"
#include "QVLog.h"
#include "QVStandInResults.h"

namespace {

struct OpenGLProbe {
  bool ran = false;
  bool usable = false;
  QString vendor;
  QString renderer;
  QString version;
};

// The check program's answers when it ran (begun with the Vulkan check), else a probe here.
void runOpenGLProbe(OpenGLProbe& probe) {
  QVGraphicsProbeAnswers answers;
  if (!QVGraphicsCheckProcess::answers(answers)) QVGraphicsProbe::probeOpenGL(answers);
  probe.usable = answers.openGLUsable;
  probe.vendor = answers.vendor;
  probe.renderer = answers.renderer;
  probe.version = answers.version;
}

// What the process knows of its OpenGL context, probed or not.
OpenGLProbe& openGLProbeStore() {
  static OpenGLProbe probe;
  return probe;
}

OpenGLProbe& openGLProbe() {
  OpenGLProbe& probe = openGLProbeStore();
  if (!probe.ran) {
    probe.ran = true;
    runOpenGLProbe(probe);
  }
  return probe;
}

}  // namespace

int QVCoreImageHardwareInfo::validateOpenGL() {
  if (int forced = QVStandInResults::forced(QStringLiteral("QVCoreImageHardwareInfo::validateOpenGL"))) return forced;
  if (!hasOpenGL33()) QVLogUTF8("OpenGL 3.3 not available: software rendering");
  return 0;
}

bool QVCoreImageHardwareInfo::hasOpenGL33() { return openGLProbe().usable; }
QString QVCoreImageHardwareInfo::openGLVendor() { return openGLProbe().vendor; }
QString QVCoreImageHardwareInfo::openGLRenderer() { return openGLProbe().renderer; }
QString QVCoreImageHardwareInfo::openGLVersionEx() { return openGLProbe().version; }

void QVCoreImageHardwareInfo::setOpenGLTextsForTesting(const QString& vendor, const QString& renderer,
                                                       const QString& version) {
  OpenGLProbe& probe = openGLProbe();
  probe.usable = true;
  probe.vendor = vendor;
  probe.renderer = renderer;
  probe.version = version;
}

void QVCoreImageHardwareInfo::resetOpenGLProbeForTesting() { openGLProbeStore() = OpenGLProbe(); }
