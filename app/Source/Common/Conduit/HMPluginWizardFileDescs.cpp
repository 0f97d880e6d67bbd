// The queue of file descriptions of a host-driven run.
#include "HMPluginWizardFileDescs.h"

#include "HMPluginWizardFileDesc.h"

// Keeps the run's file descriptions in order by pointer, with one reference held for each place in
// the queue. Copying adds a reference to each shared entry, and removal, assignment and
// destruction give them back.
HMPluginWizardFileDescs::HMPluginWizardFileDescs(const HMPluginWizardFileDescs& other) : fDescs(other.fDescs) {
  for (HMPluginWizardFileDesc* desc : fDescs) desc->AddRef();
}

HMPluginWizardFileDescs& HMPluginWizardFileDescs::operator=(const HMPluginWizardFileDescs& other) {
  if (this == &other) return *this;
  // The other queue's entries gain their references before clear() drops this queue's, so an entry
  // held by both cannot reach zero in between.
  for (HMPluginWizardFileDesc* desc : other.fDescs) desc->AddRef();
  clear();
  fDescs = other.fDescs;
  return *this;
}

HMPluginWizardFileDescs::~HMPluginWizardFileDescs() { clear(); }

void HMPluginWizardFileDescs::append(CFStringRef path, CFStringRef writePath) {
  auto* desc = new HMPluginWizardFileDesc;
  desc->setPath(path);
  desc->setWritePath(writePath);
  fDescs.push_back(desc);  // the new entry's one reference is the queue's
}

void HMPluginWizardFileDescs::append(HMPluginWizardFileDesc* desc) {
  if (!desc) return;
  desc->AddRef();
  fDescs.push_back(desc);
}

// Has one element for each entry, in queue order, so an index here matches the same index in
// writePaths().
QList<QVQtPath> HMPluginWizardFileDescs::paths() const {
  QList<QVQtPath> out;
  for (HMPluginWizardFileDesc* desc : fDescs) out.append(desc->path);
  return out;
}

QList<QVQtPath> HMPluginWizardFileDescs::writePaths() const {
  QList<QVQtPath> out;
  for (HMPluginWizardFileDesc* desc : fDescs) out.append(desc->writePath);
  return out;
}

HMPluginWizardFileDesc* HMPluginWizardFileDescs::descWithPath(QVQtPath& path) const {
  for (HMPluginWizardFileDesc* desc : fDescs)
    if (desc->path == path) return desc;
  return nullptr;
}

void HMPluginWizardFileDescs::pop_front() {
  if (fDescs.empty()) return;
  fDescs.front()->Release();
  fDescs.pop_front();
}

// The queue is emptied by the swap before anything is released, so code run by a release already
// finds it empty.
void HMPluginWizardFileDescs::clear() {
  std::deque<HMPluginWizardFileDesc*> dropped;
  dropped.swap(fDescs);
  for (HMPluginWizardFileDesc* desc : dropped) desc->Release();
}
