// The algorithm bundle's factory and copies.
#include "GDStackBundleChildAlgorithm.h"

#include "QVCoreFilterMgr.h"

// Builds the algorithm bundle's node from the description the filter manager gives for its class
// id. create makes a new node, createCopy one whose parent bundle starts out null.
GDStackBundleChildAlgorithm::GDStackBundleChildAlgorithm(const QString& classID)
    : QVCoreStackBundle(classID, QVCoreFilterMgr::sharedInstance()->bundleDesc(classID)) {}

GDStackBundleChildAlgorithm::~GDStackBundleChildAlgorithm() = default;

QVCoreStackNode* GDStackBundleChildAlgorithm::create(const QString& classID) {
  return new GDStackBundleChildAlgorithm(classID);
}

QVCoreStackBundle* GDStackBundleChildAlgorithm::createCopy() const { return new GDStackBundleChildAlgorithm(*this); }
