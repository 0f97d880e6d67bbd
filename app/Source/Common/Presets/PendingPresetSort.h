// Stand-in: the order presets are listed in, as the main window sets it at construction; it keeps
// the callback and nothing lists presets through it yet. The preset manager of the core
// (core/QVPresetManager.h) is the class the callback is for.
#pragma once

#include <QStringList>

#include <functional>

// The preset manager: presets are listed in the order its sort callback gives.
class QVPresetManager {
 public:
  using SortCallback = std::function<QStringList(const QStringList&)>;
  static void setPresetSortCallback(SortCallback callback);
  static SortCallback presetSortCallback();
};
