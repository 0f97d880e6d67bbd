// Stand-in of the camera manager, which the window's colour-management start-up calls.
#pragma once

class KTZHost;

// The tethered cameras' manager: its start is journalled and answers what a test forced.
class HMCameraMgr {
 public:
  static HMCameraMgr* sharedInstance();
  int initialize(KTZHost* host);
};
