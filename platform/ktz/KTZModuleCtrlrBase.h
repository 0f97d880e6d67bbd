// The base of a stack-editing module's controller: a QObject with the core reference count and
// the eight operations every such controller offers panes, tools and commands.
#pragma once

#include <QObject>

#include "CBaseCore.h"
#include "KTZHostTypes.h"

class KTZSettings;
class KTZUndoStack;
class IQVModuleToolCtrlr;
class PCEmitter;

class KTZModuleCtrlrBase : public QObject, public CBaseCore {
  Q_OBJECT

 public:
  explicit KTZModuleCtrlrBase(QObject* parent = nullptr) : QObject(parent) {}
  ~KTZModuleCtrlrBase() override;

  // The stack commands are pushed on (the override stack while one is set).
  virtual KTZUndoStack* undoStack() = 0;
  virtual KTZUndoStack* overrideUndoStack() = 0;
  virtual void setOverrideUndoStack(KTZUndoStack* stack) = 0;
  // The module's signal hub.
  virtual PCEmitter* emitter() const = 0;
  virtual IQVModuleToolCtrlr* toolController() const = 0;
  // Enters or leaves a modal state (menus, panes, export button).
  virtual void setModal(KTZModalState state) = 0;
  virtual KTZSettings* settings() const = 0;
  // Rebuilds the heal maps in the background; 0 when the module has none.
  virtual int updateMaps() { return 0; }
};
