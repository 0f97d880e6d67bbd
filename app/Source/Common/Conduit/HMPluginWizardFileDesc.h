// One file of a host-driven run: the file to read and where its result is to be written (empty:
// back over the file). Reference counted; starts with one reference.
#pragma once

#include <CoreFoundation/CFString.h>
#include <QString>

#include "CBaseCore.h"
#include "QVQtPath.h"

class HMPluginWizardFileDesc : public CBaseCore {
 public:
  HMPluginWizardFileDesc() = default;
  HMPluginWizardFileDesc(const HMPluginWizardFileDesc&) = delete;
  HMPluginWizardFileDesc& operator=(const HMPluginWizardFileDesc&) = delete;

  void setPath(CFStringRef path);
  // Ignores a null string. The text is kept as the peer sent it, so that what a cleaned path
  // would hide ("..", a trailing separator) can still be refused before anything is written.
  void setWritePath(CFStringRef path);
  const QString& writePathText() const { return fWritePathText; }

  QVQtPath path;
  QVQtPath writePath;

 protected:
  ~HMPluginWizardFileDesc() override = default;

 private:
  QString fWritePathText;
};
