// Stand-in: the factory of edit stacks migrated from a host catalogue application, until it is
// built; the main window's start-up initialises it, and there is nothing to set up yet (0).
#pragma once

class HMMigrationStackFactory {
 public:
  static int init() { return 0; }
};
