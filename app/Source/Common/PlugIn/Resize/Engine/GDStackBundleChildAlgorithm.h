// The algorithm bundle of a resize group: it stands after the document-size bundle, whose
// algorithm settings it shows, and can never be switched off.
#pragma once

#include "QVCoreStackBundle.h"

class GDStackBundleDocumentSize;

class GDStackBundleChildAlgorithm : public QVCoreStackBundle {
 public:
  static QVCoreStackNode* create(const QString& classID);

  bool canDisable() const override { return false; }
  QVCoreStackBundle* createCopy() const override;
  // The document-size bundle it belongs to (borrowed; set by the resize controller), null while
  // it has none.
  GDStackBundleDocumentSize* parentBundle() const { return fParentBundle; }
  void setParentBundle(GDStackBundleDocumentSize* bundle) { fParentBundle = bundle; }

 protected:
  explicit GDStackBundleChildAlgorithm(const QString& classID);
  // A copy belongs to no document-size bundle until its controller sets one.
  GDStackBundleChildAlgorithm(const GDStackBundleChildAlgorithm& other) : QVCoreStackBundle(other) {}
  ~GDStackBundleChildAlgorithm() override;

 private:
  GDStackBundleDocumentSize* fParentBundle = nullptr;
};
