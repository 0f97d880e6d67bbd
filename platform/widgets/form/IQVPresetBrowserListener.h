// What the preset browser tells the module that shows it: a preset applied, the preset list
// changed, the pointer over a preset (a live preview), the pointer in and out of the browser.
#pragma once

#include <QString>

class IQVPresetBrowserListener {
 public:
  virtual ~IQVPresetBrowserListener() = default;

  // The user applied a preset; the hint says how (1 and 2 insert its effects).
  virtual void PresetChanged(const QString& presetID, int hint) = 0;
  // The preset list changed; hint 3: the thumbnails show inserted effects.
  virtual void PresetsChanged(int hint) = 0;
  // The pointer rests over a preset: show it live; hint 3 previews it inserted.
  virtual void PresetPreview(const QString& presetID, bool preview, int hint) = 0;
  virtual void PresetEnter() = 0;
  // The pointer left the browser: the live preview ends.
  virtual void PresetLeave() = 0;
};
