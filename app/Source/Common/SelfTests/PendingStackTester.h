// Stand-in: the developer's edit-stack tester, until it is built; the main window's start-up runs
// it once, and without a stack it has nothing to test.
#pragma once

class PCStackTester {
 public:
  void test() {}
};
