// Placeholder for the document manager until the layered document model lands: no document is
// current unless a test sets one; opening records the open information and answers the count
// a test sets (0: nothing opens); closing and saving are recorded.
#pragma once

#include <QList>
#include <QPair>

#include "HMOpenInfo.h"

class HMDoc;

class HMDocMgr {
 public:
  static HMDocMgr* sharedInstance();

  HMDoc* current() const { return testCurrent; }
  int count() const { return testDocs.isEmpty() ? (testCurrent ? 1 : 0) : int(testDocs.size()); }
  // The open document at an index (the current one alone when a test set no list); null out of
  // range.
  HMDoc* docAtIndex(int index) const {
    if (testDocs.isEmpty()) return index == 0 ? testCurrent : nullptr;
    return index >= 0 && index < testDocs.size() ? testDocs.at(index) : nullptr;
  }

  // Opens the documents of the open information; the number opened.
  int loadDocs(const HMOpenInfo& info);
  // The open document of the photo, or null.
  HMDoc* docWithInfo(const _KTZRunInfoPhoto& photo) const;
  // Closes the document (option 0 without saving, 1 save and close); 0 or a code.
  int close(HMDoc* doc, int option);
  // Closes the documents marked for closing.
  void closeMarkedDoc();
  // Saves the document in place; 0 or a code.
  int save(HMDoc* doc);
  // Closes every document with the close option, stopping at the first that refuses; true when
  // all closed (the current one a test set is recorded as closed).
  bool closeAll(int option) {
    if (testCurrent) closed.append({testCurrent, option});
    return testCloseAllResult;
  }

  // Set by tests.
  HMDoc* testCurrent = nullptr;
  int testLoadCount = 0;
  int testSaveResult = 0;
  bool testCloseAllResult = true;
  QList<HMDoc*> testOpenDocs;  // what docWithInfo finds, by original path
  QList<HMDoc*> testDocs;      // the open documents in order; empty: the current one alone

  // Recorded.
  QList<HMOpenInfo> loaded;
  QList<QPair<HMDoc*, int>> closed;
  QList<HMDoc*> saved;
};
