// The program vintrel-graphics-check: Vintrel's OpenGL and Vulkan checks in a process of their own,
// its answers printed as lines for the program that began it (QVGraphicsCheckProcess).
#include <QByteArray>
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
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
  const bool written =
      std::fwrite(lines.constData(), 1, size_t(lines.size()), stdout) == size_t(lines.size()) && std::fflush(stdout) == 0;
  // Ended here, without the drivers' teardown: the answers are out, and some drivers leave a
  // block behind when they are unloaded, which a leak checker would report as this program's.
  std::_Exit(written ? 0 : 1);
}
