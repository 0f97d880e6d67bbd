// Placeholder for the host-driven module wizard until it lands: it runs only while a test
// says so.
#pragma once

class HMPluginWizard {
 public:
  static HMPluginWizard* sharedInstance() {
    static HMPluginWizard sWizard;
    return &sWizard;
  }
  // Whether the wizard runs a host's files through a module.
  bool isRunning() const { return running; }

  bool running = false;  // set by tests
};
