// The program vintrel-graphics-check: Vintrel's OpenGL and Vulkan checks in a process of their own,
// its answers printed as lines for the program that began it (QVGraphicsCheckProcess).
#include <QByteArray>
#include <QGuiApplication>

#include <cstdio>
#include <thread>

#include "QVGraphicsProbe.h"

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  QVGraphicsProbeAnswers answers;
  // The two drivers load side by side; the OpenGL context on this, the interface thread.
  std::thread vulkan([&answers] { answers.vulkan11 = QVGraphicsProbe::probeVulkan11(); });
  QVGraphicsProbe::probeOpenGL(answers);
  vulkan.join();
  const QByteArray lines = QVGraphicsProbe::encode(answers);
  if (std::fwrite(lines.constData(), 1, size_t(lines.size()), stdout) != size_t(lines.size())) return 1;
  return std::fflush(stdout) == 0 ? 0 : 1;
}
