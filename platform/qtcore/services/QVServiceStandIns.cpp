// The start-and-stop stand-ins.
#include "QVServiceStandIns.h"

#include <QFile>
#include <QStringList>
#include <atomic>

#include "QVStandInJournal.h"
#include "QVStandInResults.h"

// Start calls pass a service name and a method name to QVStandInJournal and return its answer;
// stop calls pass the same service name. Two parts differ: reachability is worked out from the
// kernel's routing tables unless a test forces it, and the sandbox has no instance to hand out.
// The shared instances are function-local statics, made on the first call.
QVQtNetwork* QVQtNetwork::sharedInstance() {
  static QVQtNetwork instance;
  return &instance;
}

int QVQtNetwork::startListening() { return QVStandInJournal::started("QVQtNetwork", "QVQtNetwork::startListening"); }

void QVQtNetwork::stopListening() { QVStandInJournal::stopped("QVQtNetwork"); }

namespace {

// Negative means no forced answer. Atomic, so a test can set it while another thread asks.
std::atomic<int> gReachableForTesting{-1};

// Whether a routing table of /proc holds a default route: IPv4 rows are "iface dest gateway
// flags ...", IPv6 rows "dest prefix-length ... iface"; the first line of the IPv4 table is
// its header.
bool HasDefaultRoute(const char* table, bool ipv6) {
  QFile file(QString::fromLatin1(table));
  if (!file.open(QIODevice::ReadOnly)) return false;
  // Files under /proc report a size of zero, so the table is read to its end, not by size.
  const QList<QByteArray> lines = file.readAll().split('\n');
  for (qsizetype i = ipv6 ? 0 : 1; i < lines.size(); ++i) {
    // Runs of tabs and padding collapse to one space, so field positions hold; the empty piece
    // after the last newline fails the size checks.
    const QList<QByteArray> fields = lines.at(i).simplified().split(' ');
    if (ipv6) {
      // An all-zero destination with prefix length 00 is ::/0; such a row on loopback leads to no
      // network.
      if (fields.size() >= 10 && fields.at(0) == QByteArray(32, '0') && fields.at(1) == "00" && fields.at(9) != "lo")
        return true;
    } else if (fields.size() >= 4 && fields.at(1) == "00000000") {
      bool ok = false;
      // Flags are hexadecimal: "0003" gives 3, whose lowest bit is set.
      const uint flags = fields.at(3).toUInt(&ok, 16);
      if (ok && (flags & 0x1)) return true;  // the route is up
    }
  }
  return false;
}

}  // namespace

bool QVQtNetwork::isReachable() {
  const int forced = gReachableForTesting.load();
  if (forced >= 0) return forced != 0;
  // The IPv6 table is read only when IPv4 has no default route; a table that cannot be opened
  // counts as none.
  return HasDefaultRoute("/proc/net/route", false) || HasDefaultRoute("/proc/net/ipv6_route", true);
}

void QVQtNetwork::setReachableForTesting(int answer) { gReachableForTesting = answer; }


QVCoreStackConfig2* QVCoreStackConfig2::sharedInstance() {
  static QVCoreStackConfig2 runner;
  return &runner;
}

int QVCoreStackConfig2::initialize(QVBackgroundTaskMgr*) {
  return QVStandInJournal::started("QVCoreStackConfig2", "QVCoreStackConfig2::initialize");
}

int QVAIQuickMaskMgr::startup(QVBackgroundTaskMgr*, const QString&) {
  return QVStandInJournal::started("QVAIQuickMaskMgr", "QVAIQuickMaskMgr::startup");
}

QVAIQuickMaskMgr* QVAIQuickMaskMgr::sharedInstance() {
  static QVAIQuickMaskMgr instance;
  return &instance;
}

void QVAIQuickMaskMgr::shutdown() { QVStandInJournal::stopped("QVAIQuickMaskMgr"); }

QVPhotoSettingsCacheMgr* QVPhotoSettingsCacheMgr::sharedInstance() {
  static QVPhotoSettingsCacheMgr instance;
  return &instance;
}

void QVPhotoSettingsCacheMgr::shutdown() { QVStandInJournal::stopped("QVPhotoSettingsCacheMgr"); }

int QVCoreTexManager::initialize() {
  return QVStandInJournal::started("QVCoreTexManager", "QVCoreTexManager::initialize");
}

void QVCoreTexManager::shutdown() { QVStandInJournal::stopped("QVCoreTexManager"); }

int QVCoreFilterRAWDecode::initialize() {
  return QVStandInJournal::started("QVCoreFilterRAWDecode", "QVCoreFilterRAWDecode::initialize");
}

void QVCoreFilterRAWDecode::shutdown() { QVStandInJournal::stopped("QVCoreFilterRAWDecode"); }

// Callers must check for null before shutdownSandbox.
QVSandboxMgr* QVSandboxMgr::sharedInstance() { return nullptr; }

int QVSandboxMgr::shutdownSandbox() { return QVStandInResults::forced("QVSandboxMgr::shutdownSandbox"); }
