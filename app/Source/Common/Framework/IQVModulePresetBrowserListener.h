// A tool that takes the preset browser over for a while: while it is installed on the edit
// controller it gets the previews, the leaving and the applying instead of the controller.
#pragma once

#include <QString>

class IQVModulePresetBrowserListener {
 public:
  virtual ~IQVModulePresetBrowserListener() = default;

  virtual int presetBrowserPreviewPreset(const QString& presetID, bool preview, bool insert) = 0;
  virtual int presetBrowserLeave() = 0;
  virtual int presetBrowserApplyPreset(const QString& presetID, bool insert) = 0;
  virtual int presetBrowserEnter() = 0;
};
