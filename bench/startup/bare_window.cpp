// The start-up benchmark's peer: one 1280 x 720 QMainWindow, nothing else. Prints
// "<ms since the process started> exposed" when the window is first exposed, then idles until it
// is terminated. With --gl --vulkan it first makes one OpenGL 3.3 core context and one Vulkan 1.1
// instance, as the program's graphics checks do, and prints on standard error the milliseconds at
// which the application, the OpenGL context and the Vulkan instance were made ("<ms> app" ...).
#include <time.h>
#include <unistd.h>

#include <QApplication>
#include <QMainWindow>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QVulkanInstance>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// Milliseconds since the process started (field 22 of /proc/self/stat, against CLOCK_BOOTTIME).
long long BareMsSinceStart() {
  long long startTicks = 0;
  if (FILE* stat = std::fopen("/proc/self/stat", "r")) {
    char buffer[1024] = {};
    size_t length = std::fread(buffer, 1, sizeof buffer - 1, stat);
    std::fclose(stat);
    buffer[length] = '\0';
    const char* field = std::strrchr(buffer, ')');
    for (int i = 0; field && i < 20; ++i) field = std::strchr(field + 1, ' ');
    if (field) startTicks = std::atoll(field + 1);
  }
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  return (long long)now.tv_sec * 1000 + now.tv_nsec / 1000000 - startTicks * 1000 / sysconf(_SC_CLK_TCK);
}

class ExposeWatcher : public QObject {
 public:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (!fDone && event->type() == QEvent::Expose) {
      auto* window = qobject_cast<QWindow*>(object);
      if (window && window->isExposed()) {
        fDone = true;
        std::printf("%lld exposed\n", BareMsSinceStart());
        std::fflush(stdout);
      }
    }
    return false;
  }

 private:
  bool fDone = false;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  std::fprintf(stderr, "%lld app\n", BareMsSinceStart());
  const QStringList arguments = QCoreApplication::arguments();
  std::unique_ptr<QOffscreenSurface> surface;
  std::unique_ptr<QOpenGLContext> context;
  QVulkanInstance vulkan;
  if (arguments.contains("--gl")) {
    QSurfaceFormat format;
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    surface = std::make_unique<QOffscreenSurface>();
    surface->setFormat(format);
    surface->create();
    context = std::make_unique<QOpenGLContext>();
    context->setFormat(format);
    if (!context->create() || !context->makeCurrent(surface.get())) std::fprintf(stderr, "no OpenGL 3.3\n");
    else context->doneCurrent();
    std::fprintf(stderr, "%lld gl\n", BareMsSinceStart());
  }
  if (arguments.contains("--vulkan")) {
    vulkan.setApiVersion(QVersionNumber(1, 1));
    if (!vulkan.create()) std::fprintf(stderr, "no Vulkan 1.1\n");
    std::fprintf(stderr, "%lld vulkan\n", BareMsSinceStart());
  }
  QMainWindow window;
  window.resize(1280, 720);
  ExposeWatcher watcher;
  window.winId();
  window.windowHandle()->installEventFilter(&watcher);
  window.show();
  return app.exec();
}
