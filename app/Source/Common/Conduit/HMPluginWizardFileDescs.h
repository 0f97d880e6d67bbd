// The queue of files of a host-driven run, front to back in the order handed over. It holds one
// reference on each entry; every removal releases what it drops; copies share the entries.
#pragma once

#include <CoreFoundation/CFString.h>
#include <QList>

#include <deque>

#include "QVQtPath.h"

class HMPluginWizardFileDesc;

class HMPluginWizardFileDescs {
 public:
  HMPluginWizardFileDescs() = default;
  HMPluginWizardFileDescs(const HMPluginWizardFileDescs& other);
  HMPluginWizardFileDescs& operator=(const HMPluginWizardFileDescs& other);
  ~HMPluginWizardFileDescs();

  // A new entry with the path and (when not null) the write path, at the back.
  void append(CFStringRef path, CFStringRef writePath);
  // The entry at the back; the queue takes its own reference.
  void append(HMPluginWizardFileDesc* desc);
  QList<QVQtPath> paths() const;
  QList<QVQtPath> writePaths() const;
  // The first entry whose read path equals the path, or null (borrowed).
  HMPluginWizardFileDesc* descWithPath(QVQtPath& path) const;
  void pop_front();
  void clear();

  int size() const { return int(fDescs.size()); }
  bool isEmpty() const { return fDescs.empty(); }
  HMPluginWizardFileDesc* at(int index) const { return fDescs.at(size_t(index)); }

 private:
  std::deque<HMPluginWizardFileDesc*> fDescs;
};
