// The eject over D-Bus: the block object of the device, Filesystem.Unmount, Drive.PowerOff; and
// the path utilities' removeDrive over it, here so that only the programs that eject load D-Bus.
#include "QVVolumeEjector.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QFileInfo>
#include <QVariantMap>

#include "QVQtPathUtils.h"

namespace {

constexpr int kTimeoutMs = 10000;
const QString kService = QStringLiteral("org.freedesktop.UDisks2");

}  // namespace

bool QVVolumeEjector::eject(const QString& device) {
  if (!device.startsWith(QLatin1String("/dev/"))) return false;
  QDBusConnection bus = QDBusConnection::systemBus();
  if (!bus.isConnected()) return false;
  // The block object is named for the device node's last component ("sdb1"), as UDisks2 names
  // it; a name with anything else in it is not looked up.
  const QString node = QFileInfo(device).fileName();
  for (QChar c : node)
    if (!c.isLetterOrNumber() && c != QLatin1Char('_')) return false;
  const QString blockPath = QStringLiteral("/org/freedesktop/UDisks2/block_devices/") + node;
  QDBusInterface filesystem(kService, blockPath, QStringLiteral("org.freedesktop.UDisks2.Filesystem"), bus);
  if (!filesystem.isValid()) return false;
  filesystem.setTimeout(kTimeoutMs);
  const QDBusMessage unmounted = filesystem.call(QStringLiteral("Unmount"), QVariantMap());
  if (unmounted.type() == QDBusMessage::ErrorMessage) return false;
  QDBusInterface block(kService, blockPath, QStringLiteral("org.freedesktop.UDisks2.Block"), bus);
  const QDBusObjectPath drivePath = block.property("Drive").value<QDBusObjectPath>();
  if (drivePath.path().isEmpty() || drivePath.path() == QLatin1String("/")) return true;
  QDBusInterface drive(kService, drivePath.path(), QStringLiteral("org.freedesktop.UDisks2.Drive"), bus);
  drive.setTimeout(kTimeoutMs);
  if (drive.isValid() && drive.property("CanPowerOff").toBool()) drive.call(QStringLiteral("PowerOff"), QVariantMap());
  return true;
}

bool QVQtPathUtils::removeDrive(const QVQtPath& volume) {
  const QString device = volumeDevice(volume);
  return !device.isEmpty() && QVVolumeEjector::eject(device);
}
