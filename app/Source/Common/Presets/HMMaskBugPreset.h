// The mask bug's presets: a record holding a bug's model under "BugModel" beside the common
// entries, and the six the program ships as read-only resources (":/MaskBugPresets/<name>.QVEffects"),
// each shadowed by a user copy stamped into the user's data folder.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include <QString>

#include "QVPreset.h"
#include "QVPreviewBugModel.h"

class HMMaskBugPreset : public QVPreset {
 public:
  HMMaskBugPreset() = default;
  // The common entries, and "BugModel" taken from the top level (none when it holds none).
  void initWithPresetData(CFMutableDictionaryRef dict) override;
  // The owner destroys the record: nothing.
  void deletePreset() override {}
  // Stores the bug's model (the record keeps its own reference; none removes it).
  void setBugModelDict(CFDictionaryRef model);
  // The stored model, lent; null without one.
  CFDictionaryRef bugModelDict() const;

  // 1 "Vignette", 2 "StrongVignette", 3 "LinearTop", 4 "LinearBottom", 5 "LinearLeft", 6 "LinearRight".
  static constexpr int kCount = 6;
  // The largest preset file read.
  static constexpr qsizetype kMaxBytes = 64 * 1024;
  using QVPreset::name;
  // The shipped preset's name; empty outside 1..kCount.
  static const char* name(int preset);
  // The preset's settings into a bug, its centre kept: the user's copy when one reads, else the
  // shipped one. False outside 1..kCount, for a null bug, or when neither reads.
  static bool load(int preset, QVPreviewBugModelRef bug);
  // The folder of the user's copies: "MaskBugPresets" in the user's data folder (under ZELK_HOME
  // when that is set).
  static QString userFolder();
  // The bug written as the user's copy of the preset (its centre left out), through a temporary
  // name and a rename, the file 0600. Only while "MaskingBugStampPresetVisible" is on; a link at
  // the copy's place is refused; the shipped files are never written. 0; 1005 outside
  // 1..kCount or for a null bug; 1026 with the switch off; 1006 for a link; 1073 when the write fails.
  static int stamp(int preset, QVPreviewBugModelRef bug);
};
