// A host for tool controller tests: absent everywhere (as the test host base) but for a cursor
// changer of its own, bound to no widget, whose cursor a test reads.
#pragma once

#include "HMCursorChanger.h"
#include "KTZHostTestBase.h"

class FakeModuleHost : public KTZHostTestBase {
 public:
  KTZCursorChanger* cursorChanger() override { return &changer; }
  HMCursorChanger changer;
};
