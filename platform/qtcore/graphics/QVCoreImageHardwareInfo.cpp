// The OpenGL probe: one core-profile context on an offscreen surface, asked for its texts.
#include "QVCoreImageHardwareInfo.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QSurfaceFormat>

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

QString glText(QOpenGLFunctions* functions, GLenum name) {
  const GLubyte* text = functions->glGetString(name);
  return text ? QString::fromUtf8(reinterpret_cast<const char*>(text)) : QString();
}

void runOpenGLProbe(OpenGLProbe& probe) {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
  QSurfaceFormat format;
  format.setRenderableType(QSurfaceFormat::OpenGL);
  format.setVersion(3, 3);
  format.setProfile(QSurfaceFormat::CoreProfile);
  QOffscreenSurface surface;
  surface.setFormat(format);
  surface.create();
  QOpenGLContext context;
  context.setFormat(format);
  if (!surface.isValid() || !context.create() || !context.makeCurrent(&surface)) return;
  QOpenGLFunctions* functions = context.functions();
  probe.vendor = glText(functions, GL_VENDOR);
  probe.renderer = glText(functions, GL_RENDERER);
  probe.version = glText(functions, GL_VERSION);
  QSurfaceFormat made = context.format();
  probe.usable = !context.isOpenGLES() && made.version() >= qMakePair(3, 3);
  context.doneCurrent();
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
