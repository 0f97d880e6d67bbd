// The module view as the personas, sub-views and menus see it: the preview's zoom and
// background, apply and cancel, the tabs, and the developer's undo docks.
#pragma once

#include <QObject>

#include "CBaseCore.h"
#include "HMEmitterTypes.h"

class QWidget;

class IQVModuleView : public QObject, public CBaseCore {
  Q_OBJECT

 public:
  explicit IQVModuleView(QObject* parent = nullptr) : QObject(parent) {}
  ~IQVModuleView() override;

  virtual QWidget* mainWindow() const = 0;

 public slots:
  virtual void zoomFitSlot() = 0;
  virtual void setPreviewZoomSlot(QVPreviewZoomStop stop) = 0;
  virtual void applySlot() = 0;
  virtual void cancelSlot() = 0;
  virtual void zoomInSlot() = 0;
  virtual void zoomOutSlot() = 0;
  virtual void zoomActualSizeSlot() = 0;
  virtual void onPreviewToggle() = 0;
  virtual void onTogglePreviewCompareMode() = 0;
  virtual void onTogglePreviewMapMode() = 0;
  virtual void onBlackBackgroundSlot() = 0;
  virtual void onDarkGrayBackgroundSlot() = 0;
  virtual void onLightGrayBackgroundSlot() = 0;
  virtual void onWhiteBackgroundSlot() = 0;
  virtual void selectLocalAdjustmentsTab() = 0;
  virtual void selectPortraitTab() = 0;
  virtual void setPreviewEnabled(bool enabled, bool flag) = 0;
  virtual void onDocLoaded() = 0;
  virtual void debugCreateUndoDockWidget() = 0;
  virtual void debugCreateOverrideUndoDockWidget() = 0;
};
