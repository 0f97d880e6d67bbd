// The plug-in framework's small shared types: exit modes, conduit hosts, view indexes, tool
// wells, previewer kinds and the names of the central-area environments.
#pragma once

#include <QString>

// How a module is left on its next deactivation.
enum KTZExitMode : int {
  kKTZExitModeNone = 0,           // not chosen yet: the module is active
  kKTZExitModeCancel = 1,         // leave and discard the run's work
  kKTZExitModeApply = 2,          // leave and keep the work ("done")
  kKTZExitModeNonDestructive = 3  // leave and apply the work as non-destructive settings
};

// The application that handed the run over, as a module sees it.
enum KTZConduitHost : int {
  kKTZConduitHostNone = 1,
  kKTZConduitHostPhotoshop = 2,
  kKTZConduitHostApplePhotos = 3,
  kKTZConduitHostAffinityPhoto = 4,
  kKTZConduitHostCorelPaint = 5,
  kKTZConduitHostCaptureOne = 6,
  kKTZConduitHostLightroom = 7
};

// The views of the host's central area.
enum KTZViewIndex : int {
  kKTZViewGrid = 0,
  kKTZViewDetail = 1,
  kKTZViewCompare = 2,
  kKTZViewMap = 3,
  kKTZViewEdit = 4,
  kKTZViewResize = 5
};

// The host's utility tool wells.
enum KTZUtilityToolWell : int {
  kKTZUtilityToolWellBumper = 0,       // the right bumper's upper well
  kKTZUtilityToolWellLeftBottom = 1,   // the left bumper's bottom well
  kKTZUtilityToolWellRightBottom = 2,  // the right bumper's bottom well
  kKTZUtilityToolWellLeftFooter = 3,
  kKTZUtilityToolWellRightFooter = 4
};

// Whether a module shows the current document in the host's main preview.
enum KTZPreviewer : int { kKTZPreviewerNone = 0, kKTZPreviewerMain = 1 };

// The central-area environments of the host.
extern const QString kKTZPluginEnvironmentLayers;
extern const QString kKTZPluginEnvironmentBrowseLight;
