// The machine's sleep and wake as the system announces them: logind's PrepareForSleep on the
// system bus, turned into two signals.
#pragma once

#include <QObject>

class HMSleepWatcher : public QObject {
  Q_OBJECT

 public:
  explicit HMSleepWatcher(QObject* parent = nullptr);

  // Subscribes to PrepareForSleep when a system bus exists (DBUS_SYSTEM_BUS_ADDRESS, else the
  // standard socket); without one nothing is subscribed and one log line says so. Whether it
  // subscribed.
  bool subscribe();

 signals:
  void willSleep();
  void didWake();

 private slots:
  void onPrepareForSleep(bool start);
};
