// What a styles manager asks of the object whose settings its styles hold: which style is current,
// the settings as a style's data, whether a style's data matches them, and how to show the style.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include <QString>

class IQVStyleMgrDelegate {
 public:
  virtual ~IQVStyleMgrDelegate() = default;

  virtual QString currentStyleID() = 0;
  virtual void setCurrentStyleID(const QString& id) = 0;
  // The current settings as a new data block the caller releases: 0, or a code.
  virtual int createCurrentStyleData(CFDataRef& outData) = 0;
  // Whether a style's data matches the current settings.
  virtual bool isEqualWithCurrent(CFDataRef data) = 0;
  virtual bool isStyleVisibleToUser() = 0;
  // Shows the current style's name, marked when the settings no longer match it.
  virtual void updateStyleText(const QString& id, const QString& name, bool modified) = 0;
  virtual QString defaultStyleID() = 0;
};
