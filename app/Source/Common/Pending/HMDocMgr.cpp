// Placeholder document manager: one process-wide object, made on first use.
#include "HMDocMgr.h"

HMDocMgr* HMDocMgr::sharedInstance() {
  static HMDocMgr sManager;
  return &sManager;
}
