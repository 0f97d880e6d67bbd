// The browse controller as a view that may outlive it holds it: through its interface, null once
// the controller's object is gone (a controller that is no QObject is held plainly).
#pragma once

#include <QObject>
#include <QPointer>

#include "IBRController.h"

class BRControllerPointer {
 public:
  BRControllerPointer() = default;
  BRControllerPointer(IBRController* controller)  // NOLINT(google-explicit-constructor): a pointer's stand-in
      : mController(controller), mObject(dynamic_cast<QObject*>(controller)), mWatched(mObject != nullptr) {}

  IBRController* data() const { return mWatched && !mObject ? nullptr : mController; }
  // The controller's object (its thread, a connection's context), or null.
  QObject* object() const { return mObject.data(); }
  IBRController* operator->() const { return data(); }
  operator IBRController*() const { return data(); }  // NOLINT(google-explicit-constructor)

 private:
  IBRController* mController = nullptr;
  QPointer<QObject> mObject;
  bool mWatched = false;
};
