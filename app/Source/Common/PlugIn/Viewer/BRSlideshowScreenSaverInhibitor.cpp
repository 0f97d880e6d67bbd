// The screen saver hold over the session bus's "org.freedesktop.ScreenSaver" interface, asked
// without waiting; a release that comes before the answer lets go of the hold once it arrives.
#include "BRSlideshowScreenSaverInhibitor.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace {
// Turns inhibit and release calls into session bus messages without blocking. mWanted holds the
// caller's latest wish, while mPending marks a request not yet answered. The reply handler reads
// mWanted when the answer arrives, and either stores the cookie or sends it straight back.
const char* kService = "org.freedesktop.ScreenSaver";
const char* kPath = "/org/freedesktop/ScreenSaver";

void sendRelease(uint32_t cookie) {
  QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("UnInhibit"));
  call << cookie;
  QDBusConnection::sessionBus().asyncCall(call);
}
}  // namespace

BRSlideshowScreenSaverInhibitor::BRSlideshowScreenSaverInhibitor(QObject* parent) : QObject(parent) {}

BRSlideshowScreenSaverInhibitor::~BRSlideshowScreenSaverInhibitor() { release(); }

void BRSlideshowScreenSaverInhibitor::inhibit() {
  if (mWanted) return;
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return;
  mWanted = true;
  // Calls of inhibit, release, inhibit before the first answer send one request: the reply finds
  // mWanted true again and keeps its cookie.
  if (mPending || mCookie) return;
  QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("Inhibit"));
  call << QStringLiteral("Vintrel") << tr("Slideshow");
  mPending = true;
  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* done) {
    QDBusPendingReply<uint32_t> reply = *done;
    done->deleteLater();
    mPending = false;
    if (reply.isError()) return;
    if (mWanted) {
      mCookie = reply.value();
    } else {
      sendRelease(reply.value());
    }
  });
}

void BRSlideshowScreenSaverInhibitor::release() {
  mWanted = false;
  // Zero stands for no hold, so a repeated release, such as the destructor's after an explicit
  // one, sends nothing.
  if (mCookie) sendRelease(mCookie);
  mCookie = 0;
}
