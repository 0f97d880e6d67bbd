// The graphics probes themselves: an OpenGL 3.3 core context on an offscreen surface and a
// Vulkan 1.1 instance, with their answers written to and read from the check program's lines.
#pragma once

#include <QByteArray>
#include <QString>

// What the drivers offered: a usable OpenGL 3.3 core context and its GL_VENDOR, GL_RENDERER
// and GL_VERSION texts (null when no context was made), and whether a Vulkan 1.1 instance was made.
struct QVGraphicsProbeAnswers {
  bool openGLUsable = false;
  QString vendor;
  QString renderer;
  QString version;
  bool vulkan11 = false;
};

namespace QVGraphicsProbe {

// Both probe the drivers of this process and load them into it; nothing without a QGuiApplication.
// The OpenGL probe runs on the user-interface thread, the Vulkan one on any thread.
void probeOpenGL(QVGraphicsProbeAnswers& answers);
bool probeVulkan11();

// The answers as the check program prints them: one "key value" line each ("opengl 1",
// "vendor Mesa", "renderer ...", "version ...", "vulkan 1"), line breaks in a text made spaces.
QByteArray encode(const QVGraphicsProbeAnswers& answers);
// The lines read back: unknown keys are skipped; false (and answers untouched) without both the
// "opengl" and "vulkan" lines.
bool decode(const QByteArray& lines, QVGraphicsProbeAnswers& answers);

}  // namespace QVGraphicsProbe
