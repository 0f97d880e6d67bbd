// The main window's steps the document manager's save and close call: close the current
// document, save one, and ask before closing; behind an interface so the manager needs no window.
#pragma once

class HMDoc;
class HMSaveInfo;

class HMDocCloseHandler {
 public:
  virtual ~HMDocCloseHandler() = default;
  // Closes the current document and makes a remaining one current.
  virtual void doClose() = 0;
  // Saves the document as the save information says: 0, 1007 or a code.
  virtual int doSave(HMDoc* doc, HMSaveInfo& saveInfo) = 0;
  // Asks the user before closing: true to go on.
  virtual bool verifyWithUser() = 0;
};
