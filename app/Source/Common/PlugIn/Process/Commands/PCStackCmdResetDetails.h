// The details pane's reset as one undo step: the noise-reduction bundle back to its defaults and
// the details (the detail keys of the tone bundle's raw filter) back to theirs; undo reloads both.
#pragma once

#include <CoreFoundation/CFDictionary.h>

#include <QString>
#include <QUndoCommand>

class QVCoreStackBundle;
class QVCoreStackCtrlr;

class PCStackCmdResetDetails : public QUndoCommand {
 public:
  // Each retained (any may be null; the details pane always gives a details bundle).
  PCStackCmdResetDetails(QVCoreStackCtrlr* stack, QVCoreStackBundle* details, QVCoreStackBundle* denoiseAI);
  ~PCStackCmdResetDetails() override;

  void setStackCtrlr(QVCoreStackCtrlr* stack);
  void setDetailsBundle(QVCoreStackBundle* details);
  void setDenoiseAIBundle(QVCoreStackBundle* denoiseAI);
  void setDetailsOrigInfo(CFDictionaryRef info);
  void setDenoiseAIOrigInfo(CFDictionaryRef info);
  // The details bundle's name when the command was made (may be empty).
  void setDetailsName(const QString& name) { fDetailsName = name; }
  const QString& detailsName() const { return fDetailsName; }

  // The first redo takes both bundles' settings before; every redo resets from there.
  void redo() override;
  void undo() override;

 private:
  QString fDetailsName;
  QVCoreStackCtrlr* fStack = nullptr;
  CFDictionaryRef fDetailsOrigInfo = nullptr;
  QVCoreStackBundle* fDetails = nullptr;
  CFDictionaryRef fDenoiseAIOrigInfo = nullptr;
  QVCoreStackBundle* fDenoiseAI = nullptr;
};
