// The task-failed message and the display texts of the tasks.
#include "CCameraMsgTaskFailed.h"

#include "CCameraProtocol.h"

CCameraMsgTaskFailed::CCameraMsgTaskFailed() : CBaseMsg(CCameraProtocol::kMsgTaskFailed) {}

CCameraMsgTaskFailed::CCameraMsgTaskFailed(CFDictionaryRef fields) : CBaseMsg(fields) {}

const char* CCameraMsgTaskFailed::TaskText(int32_t task) {
  switch (task) {
    case kTakePicture: return "Take Picture";
    case kUpdateProperty: return "Update Property";
    case kStartLiveView: return "Start live view";
    case kStopLiveView: return "Stop live view";
    case kDownloadLiveView: return "Download live view";
    case kShutdown: return "Shutdown";
    case kUpdateProperties: return "Update Properties";
    case kExtendShutdownTimer: return "Extend Shutdown Timer";
    case kBulbStart: return "Bulb Start";
    case kBulbEnd: return "Bulb End";
    case kRemoveDeletedImages: return "Remove Deleted Images";
    case kDeleteImage: return "Delete Image";
    case kDownloadImages: return "Download Images";
    case kUpdateShotsAvailable: return "Update Shots Available";
    case kIdle: return "Idle";
    case kInitiateLiveViewAF: return "Initiate LiveView Autofocus";
    case kAutoBracket: return "Auto Bracket";
    case kBurstMode: return "Burst Mode";
    case kShutterButton: return "Shutter Button";
    default: return "Unknown";
  }
}
