// Placeholder for the document manager until the layered document model lands: one manager
// that holds no documents.
#pragma once

class HMDoc;

class HMDocMgr {
 public:
  static HMDocMgr* sharedInstance();
  HMDoc* current() const { return nullptr; }
  int count() const { return 0; }
};
