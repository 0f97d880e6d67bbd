// Stand-in for the AI quick-mask category picker of the add-filter picker until the AI masks
// exist: it offers the one choice this build has ("Whole Photo", no mask) and creates the
// chosen filter's bundle in the stack without a mask.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class IQVModuleCtrlr;
class QVCoreStackBundle;
class QVCoreStackCtrlr;

class PCAIQuickMaskCategoryViewCtrlr {
 public:
  PCAIQuickMaskCategoryViewCtrlr();
  ~PCAIQuickMaskCategoryViewCtrlr();

  // Puts the choice into the container; the stack is where createBundle makes bundles.
  void initializeFilterDlg(IQVModuleCtrlr* controller, QWidget* container, QVCoreStackCtrlr* stack);
  void load();
  // A new bundle of the class (one reference, the caller's), with the chosen mask: 0; 1005
  // without a stack or class, the model's code otherwise.
  int createBundle(const QString& groupID, const QString& classID, QVCoreStackBundle*& outBundle);
  void endQuickMaskCtrls();

 private:
  IQVModuleCtrlr* fController = nullptr;
  QVCoreStackCtrlr* fStack = nullptr;
  QPointer<QWidget> fChoices;
};
