// Photos that arrive in the catalogue (catalogued, imported, added here or by another process)
// without edit settings get their camera's default preset: a catalogue listener that hands each
// added photo to the command.
#pragma once

#include <QList>
#include <cstdint>
#include <vector>

#include "QVExploreService.h"

class HMPerCameraDefaultsListener : public QVExploreService::IListener {
 public:
  // Listens to the running catalogue from now on (once; again after stop()).
  static void start();
  // Stops listening; no message is handled once this returns.
  static void stop();
  static bool isListening();

  // Notes the highest photo identifier of the catalogue now: photos another process adds later
  // lie above it.
  HMPerCameraDefaultsListener();

  // The photos among changes that were added to the catalogue; each gets its camera's preset
  // unless it has settings. Another process's commit names no photo: the photos above the
  // highest identifier seen so far are the ones it added. Runs on the catalogue's bus thread.
  void message(const QList<_QVExploreServiceChange>& changes) override;
  // How many photos of the last message were given settings (tests).
  int lastApplied() const { return fLastApplied; }

 protected:
  ~HMPerCameraDefaultsListener() override = default;

 private:
  // The catalogue's photo identifiers now (empty without a catalogue or when the search fails).
  static std::vector<int64_t> photoIdentifiers(bool& ok);
  int apply(const QVExploreKey& key);

  int fLastApplied = 0;
  int64_t fHighestPhoto = 0;
};
