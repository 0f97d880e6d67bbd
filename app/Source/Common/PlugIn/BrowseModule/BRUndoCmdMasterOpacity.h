// A change of the preset browser's master opacity as one undo step of the browser: the
// "BlendingOptionsOpacity" of the shown stack's blending options set back and forth, the views
// refreshed, and the photo's settings stored after each step.
#pragma once

#include <QString>
#include <QUndoCommand>

class KTZHost;
class QVCoreStackCtrlr;
class QVCoreStackDocCtrlr;
class QVCoreStackItem;

class BRUndoCmdMasterOpacity : public QUndoCommand {
 public:
  // The host is borrowed; the photo's catalogue GUID names whose settings are stored.
  BRUndoCmdMasterOpacity(KTZHost* host, const QString& photoGuid, float oldOpacity, float newOpacity);

  void undo() override;
  // The first redo (at the push) only stores the settings: the value is already shown.
  void redo() override;

  // The shown document's blending-options item: the target bundle's, else the first bundle's of
  // the target stack that has one; null when none.
  static QVCoreStackItem* blendingOptionsItem(QVCoreStackCtrlr* stack);
  // The result of the last settings store (0, 1026 without a document, or the failing code).
  int lastStoreResult() const { return fLastStore; }

 private:
  void lookUpTargets();
  void update();
  void updateSettings();

  KTZHost* fHost;
  QString fPhotoGuid;
  QVCoreStackDocCtrlr* fDocCtrlr = nullptr;
  QVCoreStackCtrlr* fStackCtrlr = nullptr;
  QVCoreStackItem* fBlendingItem = nullptr;
  float fOldOpacity;
  float fNewOpacity;
  bool fFirstRedo = true;
  int fLastStore = 0;
};
