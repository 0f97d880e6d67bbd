// The base of the edit-stack model's undo commands over one bundle: the stack controller, group
// and bundle it works on, the bundle's settings before (what undo restores) and after (what redo
// applies), its history text, and the skip-first-redo flag of a change already made.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include <QObject>
#include <QString>
#include <QUndoCommand>

class QVCoreStackBundle;
class QVCoreStackCtrlr;
class QVCoreStackGroup;

class QVCoreStackCmd : public QObject, public QUndoCommand {
 public:
  // Retains the controller, group and bundle (any may be null).
  QVCoreStackCmd(QVCoreStackCtrlr* ctrlr, QVCoreStackGroup* group, QVCoreStackBundle* bundle);
  ~QVCoreStackCmd() override;
  QVCoreStackCmd(const QVCoreStackCmd&) = delete;
  QVCoreStackCmd& operator=(const QVCoreStackCmd&) = delete;

  // The settings undo restores, read from the bundle now; 0 or 1005 without a bundle.
  int loadOrigInfoFromBundle(QVCoreStackBundle* bundle);
  // The settings redo applies, read from the bundle now.
  int loadInfoFromBundle(QVCoreStackBundle* bundle);
  // The same from dictionaries (retained; null clears).
  void setOrigInfo(CFDictionaryRef info);
  void setInfo(CFDictionaryRef info);
  CFDictionaryRef origInfo() const { return fOrigInfo; }
  CFDictionaryRef info() const { return fInfo; }

  // The change is in the bundle already: the redo the push runs leaves it as it is (only the
  // first redo; later ones apply the settings after).
  bool mSkipFirstRedo = false;
  void setSkipFirstRedo(bool skip) { mSkipFirstRedo = skip; }
  // The panes' name of the same flag: the change is already applied.
  void setAlreadyApplied(bool applied) { setSkipFirstRedo(applied); }

  // --- History texts ---
  void setLabelText(const QString& text);
  void setValueText(const QString& name, const QString& value);
  void setValueTextEnable(bool enabled);
  void setValueTextKelvin(bool kelvin);
  void setValueTextAutoTone(bool on);
  void setValueTextAutoColor(bool on);
  void setValueTextCombo(const QString& name, const QString& value);
  void setValueTextStyle(const QString& style);

  QVCoreStackCtrlr* stackCtrlr() const { return fCtrlr; }
  QVCoreStackGroup* group() const { return fGroup; }
  QVCoreStackBundle* bundle() const { return fBundle; }

 protected:
  // True exactly once when the skip flag is set (and clears it).
  bool takeSkipFirstRedo();
  // Reloads the bundle with settings through the controller (announced); the bundle alone when it
  // has left the stack. 0 or the bundle's code.
  int applyToBundle(CFDictionaryRef info);
  // The history text for a command without one of its own.
  void setDefaultText();

 private:
  QVCoreStackCtrlr* fCtrlr = nullptr;
  QVCoreStackGroup* fGroup = nullptr;
  QVCoreStackBundle* fBundle = nullptr;
  CFDictionaryRef fOrigInfo = nullptr;
  CFDictionaryRef fInfo = nullptr;
};
