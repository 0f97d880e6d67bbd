// Photos that arrive in the catalogue (catalogued, imported, added) without edit settings get
// their camera's default preset: a catalogue listener that hands each added photo to the command.
#pragma once

#include <QList>

#include "QVExploreService.h"

class HMPerCameraDefaultsListener : public QVExploreService::IListener {
 public:
  // Listens to the running catalogue from now on (once; again after stop()).
  static void start();
  // Stops listening; no message is handled once this returns.
  static void stop();
  static bool isListening();

  // The photos among changes that were added to the catalogue; each gets its camera's preset
  // unless it has settings. Runs on the catalogue's bus thread.
  void message(const QList<_QVExploreServiceChange>& changes) override;
  // How many photos of the last message were given settings (tests).
  int lastApplied() const { return fLastApplied; }

 protected:
  ~HMPerCameraDefaultsListener() override = default;

 private:
  int fLastApplied = 0;
};
