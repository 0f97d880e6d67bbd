// The product's close, save and question of the document manager until the window builds its
// own: close removes the current document, save runs the manager's save, the question is the
// window's when there is one.
#pragma once

#include "HMDocCloseHandler.h"

class HMDocClosePlain : public HMDocCloseHandler {
 public:
  void doClose() override;
  int doSave(HMDoc* doc, HMSaveInfo& saveInfo) override;
  bool verifyWithUser() override;
};
