// The OpenGL and Vulkan probes, and their answers' lines.
#include "QVGraphicsProbe.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QList>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QSurfaceFormat>
#include <QVersionNumber>
#include <QVulkanInstance>

namespace {

// Needs a current context. A null answer from the driver becomes a null string, which encode()
// leaves out.
QString glText(QOpenGLFunctions* functions, GLenum name) {
  const GLubyte* text = functions->glGetString(name);
  return text ? QString::fromUtf8(reinterpret_cast<const char*>(text)) : QString();
}

// A line break inside a driver's text would split its value over two lines and decode() could take
// the rest for another key.
QByteArray oneLine(const QString& text) {
  QByteArray bytes = text.toUtf8();
  bytes.replace('\n', ' ').replace('\r', ' ');
  return bytes;
}

}  // namespace

void QVGraphicsProbe::probeOpenGL(QVGraphicsProbeAnswers& answers) {
  // Qt's surfaces and contexts need a QGuiApplication; without one the answers stay as the caller
  // passed them.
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
  // The texts are stored before the version is judged, so they are there to report even when
  // OpenGL is found unusable.
  answers.vendor = glText(functions, GL_VENDOR);
  answers.renderer = glText(functions, GL_RENDERER);
  answers.version = glText(functions, GL_VERSION);
  const QSurfaceFormat made = context.format();
  // The context made may differ from the one asked for, so its own format decides. The pair
  // compares major first: 4.1 passes, 3.2 does not.
  answers.openGLUsable = !context.isOpenGLES() && made.version() >= qMakePair(3, 3);
  context.doneCurrent();
}

bool QVGraphicsProbe::probeVulkan11() {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return false;
  const QVersionNumber required(1, 1);
  QVulkanInstance instance;
  if (instance.supportedApiVersion() < required) return false;
  instance.setApiVersion(required);
  // Creating the instance is the real test, beyond the version reported; it is destroyed on
  // return.
  return instance.create();
}

QByteArray QVGraphicsProbe::encode(const QVGraphicsProbeAnswers& answers) {
  QByteArray out;
  out += "opengl " + QByteArray(answers.openGLUsable ? "1" : "0") + '\n';
  if (!answers.vendor.isNull()) out += "vendor " + oneLine(answers.vendor) + '\n';
  if (!answers.renderer.isNull()) out += "renderer " + oneLine(answers.renderer) + '\n';
  if (!answers.version.isNull()) out += "version " + oneLine(answers.version) + '\n';
  out += "vulkan " + QByteArray(answers.vulkan11 ? "1" : "0") + '\n';
  return out;
}

bool QVGraphicsProbe::decode(const QByteArray& lines, QVGraphicsProbeAnswers& answers) {
  // Values are gathered in a local copy, so a failed decode leaves the caller's answers untouched.
  QVGraphicsProbeAnswers read;
  bool sawOpenGL = false, sawVulkan = false;
  for (const QByteArray& line : lines.split('\n')) {
    const qsizetype space = line.indexOf(' ');
    // Skips lines without a key, including the empty piece after the last line break. Only the
    // first space divides, so "version 4.6 core" keeps "4.6 core" whole.
    if (space <= 0) continue;
    const QByteArray key = line.left(space), value = line.mid(space + 1);
    if (key == "opengl") {
      // A repeated key overrides the earlier one, and a value other than 0 or 1 withdraws the
      // answer.
      sawOpenGL = value == "0" || value == "1";
      read.openGLUsable = value == "1";
    } else if (key == "vulkan") {
      sawVulkan = value == "0" || value == "1";
      read.vulkan11 = value == "1";
    } else if (key == "vendor") {
      read.vendor = QString::fromUtf8(value);
    } else if (key == "renderer") {
      read.renderer = QString::fromUtf8(value);
    } else if (key == "version") {
      read.version = QString::fromUtf8(value);
    }
  }
  // The vulkan line is written last, so text cut off before it is refused here.
  if (!sawOpenGL || !sawVulkan) return false;
  answers = read;
  return true;
}
