// One file description of a host-driven run.
#include "HMPluginWizardFileDesc.h"

#include "QVQtCF.h"

void HMPluginWizardFileDesc::setPath(CFStringRef text) { path = QVQtPath(text ? QVQtCF::toQString(text) : QString()); }

void HMPluginWizardFileDesc::setWritePath(CFStringRef text) {
  if (!text) return;
  fWritePathText = QVQtCF::toQString(text);
  writePath = QVQtPath(fWritePathText);
}
