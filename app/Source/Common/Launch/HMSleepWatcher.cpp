// Sleep and wake from logind.
#include "HMSleepWatcher.h"

#include <QDBusConnection>
#include <QFileInfo>

#include "HMUtils.h"

namespace {

// Whether a system bus can be reached: an address given (not "disabled:"), or the standard socket.
bool SleepWatcherHasSystemBus() {
  const QByteArray address = qgetenv("DBUS_SYSTEM_BUS_ADDRESS");
  if (!address.isEmpty()) return !address.startsWith("disabled:");
  return QFileInfo::exists(QStringLiteral("/run/dbus/system_bus_socket")) ||
         QFileInfo::exists(QStringLiteral("/var/run/dbus/system_bus_socket"));
}

}  // namespace

HMSleepWatcher::HMSleepWatcher(QObject* parent) : QObject(parent) {}

bool HMSleepWatcher::subscribe() {
  // Without a bus nothing is asked of it (and no bus library is loaded).
  if (!SleepWatcherHasSystemBus()) {
    HMUtils::QVLogQString(QStringLiteral("No system bus: sleep and wake are not followed"));
    return false;
  }
  QDBusConnection bus = QDBusConnection::systemBus();
  const bool connected =
      bus.isConnected() &&
      bus.connect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                  QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"), this,
                  SLOT(onPrepareForSleep(bool)));
  if (!connected) HMUtils::QVLogQString(QStringLiteral("No system bus: sleep and wake are not followed"));
  return connected;
}

void HMSleepWatcher::onPrepareForSleep(bool start) {
  if (start)
    emit willSleep();
  else
    emit didWake();
}
