// The developer's harness of the edit-stack model: presets rendered through an edit stack with
// the live render images counted before and after, and the leak report of a sweep.
#pragma once

#include <CoreFoundation/CFData.h>

#include <QString>
#include <QThread>

#include "QVDoc.h"

class PCStackTester : public QThread {
 public:
  PCStackTester();
  ~PCStackTester() override;

  // What the start-up runs: reads the debug switch "preset_leak_test" of "core_stack" and does
  // nothing more (start-up behaves the same whichever way it is set).
  void test();

  // The photo the presets are rendered on (a JPEG or any file a reader serves): 0 or the read's
  // code (logged).
  int loadTestImage2(const QString& path);
  // The leak check of one preset's settings archive of a usage: a document controller over the
  // test photo, the archive loaded, one render ("Test Leaks"), everything released, and the
  // number of live render images compared with the one before. A check that leaves none alive
  // counts as passed (its steps' failure logged and returned); a leak is logged with the
  // preset's name and identifier and the live-image report. 1005 without a test photo.
  int testPreset(CFDataRef archive, int usage, const QString& name, const QString& identifier);
  // "-------Begin Preset Leak Test-------", the counts ("Tested %d  Passed: %d  Failed: %d") and
  // "-------End Preset Leak Test-------" in the log, image tracking on meanwhile; runs no check of
  // its own. 0.
  int testLeaks();
  int presetsTested() const { return fTested; }
  int presetsPassed() const { return fPassed; }

 private:
  QVDocRef fTestDoc = nullptr;
  int fPassed = 0;
  int fTested = 0;
};
