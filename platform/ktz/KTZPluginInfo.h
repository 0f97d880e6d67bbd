// A module's description as the module fills it: ids, product key, button, texts of the
// host's apply and cancel buttons, the flags the module manager steers by, its personalities.
#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>

#include "KTZPluginPersonality.h"
#include "KTZTypes.h"

struct KTZPluginInfo {
  QString productKey;  // names the module's settings store; its display name in messages
  QString buttonName;  // text of the module button; no module button when empty
  QString pluginID;    // the module id
  QKeySequence shortcut;
  bool loadInEveryProduct = false;  // a bundle module is kept whatever the edition's module
  bool showResetAll = false;
  bool showReset = false;
  bool showSync = false;
  bool showSaveAndClose = false;
  QString applyText;  // empty texts leave the manager's defaults
  QString cancelText;
  QString applyToolTip;
  QString cancelToolTip;
  QString presetExtension;  // extension of its preset files, compared without regard to case
  QString environment;      // kKTZPluginEnvironmentLayers or kKTZPluginEnvironmentBrowseLight
  bool editsPhotos = false;
  bool isBrowser = false;
  bool acceptsFiles = false;
  bool wantsShutdown = false;
  bool nonDestructive = false;
  QList<KTZPluginPersonality> personalities;
  int previewer = kKTZPreviewerNone;  // a KTZPreviewer
  bool loadsOwnPhotos = false;
  bool confirmCancel = false;  // a cancel asked for by the user is confirmed first
  bool skipLayerChecks = false;     // the window's layer checks before a switch are skipped
  bool worksOnSmartPhotos = false;  // runs on a smart photo without simplifying it
  bool supportsBatch = false;       // takes part in batch runs (apply, createResizeImage)
  bool acceptsFilmstripDocs = false;  // opens documents the filmstrips hand it (openDoc)
};
