// The application object of the widget set and its quit glue: signal handlers that only write
// one byte into a self-pipe, read on the main thread, which posts the quit event.
#include "ZarvoApplication.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <QFileOpenEvent>
#include <QSocketNotifier>
#include <atomic>

#include "QVAppEvents.h"
#include "ZarvoWheelGuard.h"

namespace {

const int kZarvoQuitSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr long long kZarvoSecondSignalWindowMs = 5000;

int gZarvoQuitPipe[2] = {-1, -1};
std::atomic<long long> gZarvoLastQuitSignalMs{0};
struct sigaction gZarvoPreviousActions[3];
static_assert(std::atomic<long long>::is_always_lock_free, "the signal handler needs a lock-free time stamp");

long long ZarvoMonotonicMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);  // async-signal-safe
  return (long long)now.tv_sec * 1000 + now.tv_nsec / 1000000;
}

// Runs on whatever thread the signal arrives: only async-signal-safe calls.
void ZarvoQuitSignalHandler(int signalNumber) {
  const int savedErrno = errno;
  const long long now = ZarvoMonotonicMs();
  const long long previous = gZarvoLastQuitSignalMs.exchange(now);
  if (previous != 0 && now - previous < kZarvoSecondSignalWindowMs) {
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signalNumber, &fallback, nullptr);
    raise(signalNumber);
    errno = savedErrno;
    return;
  }
  const char byte = char(signalNumber);
  ssize_t ignored = write(gZarvoQuitPipe[1], &byte, 1);
  (void)ignored;
  errno = savedErrno;
}

// Posted after the first file-open event of a burst, at low priority: it is handled after the
// file-open events posted with it.
class ZarvoFileOpenFlushEvent : public QEvent {
 public:
  ZarvoFileOpenFlushEvent() : QEvent(eventType()) {}
  static QEvent::Type eventType() {
    static const QEvent::Type type = QEvent::Type(QEvent::registerEventType());
    return type;
  }
};

}  // namespace

ZarvoApplication::ZarvoApplication(int& argc, char** argv) : QApplication(argc, argv) {
  // The wheel over a slider, spin box or combo box without the focus scrolls what holds it.
  ZarvoWheelGuard::install(this);
  if (gZarvoQuitPipe[0] >= 0) return;  // one application object at a time owns the signals
  if (pipe2(gZarvoQuitPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    gZarvoQuitPipe[0] = gZarvoQuitPipe[1] = -1;
    return;
  }
  gZarvoLastQuitSignalMs.store(0);
  fQuitNotifier = new QSocketNotifier(gZarvoQuitPipe[0], QSocketNotifier::Read, this);
  connect(fQuitNotifier, &QSocketNotifier::activated, this, &ZarvoApplication::OnQuitSignal);
  struct sigaction action {};
  action.sa_handler = ZarvoQuitSignalHandler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (size_t i = 0; i < sizeof kZarvoQuitSignals / sizeof kZarvoQuitSignals[0]; ++i)
    sigaction(kZarvoQuitSignals[i], &action, &gZarvoPreviousActions[i]);
}

ZarvoApplication::~ZarvoApplication() {
  if (!fQuitNotifier) return;
  for (size_t i = 0; i < sizeof kZarvoQuitSignals / sizeof kZarvoQuitSignals[0]; ++i)
    sigaction(kZarvoQuitSignals[i], &gZarvoPreviousActions[i], nullptr);
  delete fQuitNotifier;
  fQuitNotifier = nullptr;
  close(gZarvoQuitPipe[0]);
  close(gZarvoQuitPipe[1]);
  gZarvoQuitPipe[0] = gZarvoQuitPipe[1] = -1;
}

void ZarvoApplication::OnQuitSignal() {
  char bytes[64];
  bool any = false;
  while (read(gZarvoQuitPipe[0], bytes, sizeof bytes) > 0) any = true;
  if (!any) return;
  // Several signals read at once still ask for one quit.
  ++fQuitEventsPosted;
  postEvent(this, new QVQuitEvent(), Qt::HighEventPriority);
}

bool ZarvoApplication::event(QEvent* event) {
  if (event->type() == QEvent::FileOpen) {
    const auto* open = static_cast<QFileOpenEvent*>(event);
    const QString file = open->file().isEmpty() ? open->url().toString() : open->file();
    if (file.isEmpty()) return true;
    fPendingFileOpens.append(file);
    if (!fFileOpenFlushPosted) {
      fFileOpenFlushPosted = true;
      postEvent(this, new ZarvoFileOpenFlushEvent(), Qt::LowEventPriority);
    }
    return true;
  }
  if (event->type() == ZarvoFileOpenFlushEvent::eventType()) {
    fFileOpenFlushPosted = false;
    QStringList files;
    files.swap(fPendingFileOpens);
    if (!files.isEmpty()) emit fileOpen(files);
    return true;
  }
  return QApplication::event(event);
}
