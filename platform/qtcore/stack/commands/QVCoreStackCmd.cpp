// The base of the bundle commands: their states, flag and history texts.
#include "QVCoreStackCmd.h"

#include <QCoreApplication>

#include "QVCoreStackBundle.h"
#include "QVCoreStackCtrlr.h"
#include "QVCoreStackGroup.h"
#include "QVLog.h"

namespace {
QString StackCmdTr(const char* text) { return QCoreApplication::translate("QVCoreStackCmdBundleChange", text); }

void ReplaceInfo(CFDictionaryRef& slot, CFDictionaryRef info) {
  // Retaining before releasing keeps the dictionary alive when info is already the one in the
  // slot.
  if (info) CFRetain(info);
  if (slot) CFRelease(slot);
  slot = info;
}
}  // namespace

// The command holds its own references, so a bundle or group taken out of the stack lives on for a
// later undo or redo. Each of the three may be null.
QVCoreStackCmd::QVCoreStackCmd(QVCoreStackCtrlr* ctrlr, QVCoreStackGroup* group, QVCoreStackBundle* bundle)
    : fCtrlr(ctrlr), fGroup(group), fBundle(bundle) {
  if (fCtrlr) fCtrlr->AddRef();
  if (fGroup) fGroup->AddRef();
  if (fBundle) fBundle->AddRef();
  setDefaultText();
}

QVCoreStackCmd::~QVCoreStackCmd() {
  if (fOrigInfo) CFRelease(fOrigInfo);
  if (fInfo) CFRelease(fInfo);
  if (fBundle) fBundle->Release();
  if (fGroup) fGroup->Release();
  if (fCtrlr) fCtrlr->Release();
}

void QVCoreStackCmd::setDefaultText() {
  setText(fBundle ? StackCmdTr("Change %1").arg(fBundle->displayName()) : StackCmdTr("Change"));
}

namespace {
// Fills the slot with the bundle's present state. The slot keeps a reference of its own, so the
// one from createInfo is released here. A null bundle gives 1005 and leaves the slot as it was.
int LoadFromBundle(QVCoreStackBundle* bundle, CFDictionaryRef& slot) {
  if (!bundle) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  CFDictionaryRef info = bundle->createInfo();
  ReplaceInfo(slot, info);
  CFRelease(info);
  return 0;
}
}  // namespace

int QVCoreStackCmd::loadOrigInfoFromBundle(QVCoreStackBundle* bundle) { return LoadFromBundle(bundle, fOrigInfo); }
int QVCoreStackCmd::loadInfoFromBundle(QVCoreStackBundle* bundle) { return LoadFromBundle(bundle, fInfo); }

void QVCoreStackCmd::setOrigInfo(CFDictionaryRef info) { ReplaceInfo(fOrigInfo, info); }
void QVCoreStackCmd::setInfo(CFDictionaryRef info) { ReplaceInfo(fInfo, info); }

// Reports the flag and clears it in one step, so a redo is skipped at most once. Calling it twice
// in one redo would lose the answer.
bool QVCoreStackCmd::takeSkipFirstRedo() {
  if (!mSkipFirstRedo) return false;
  mSkipFirstRedo = false;
  return true;
}

// A bundle in the stack is reloaded through the controller; one outside it, or with no controller,
// takes the settings directly. With no bundle or no settings there is nothing to do, and that
// counts as success.
int QVCoreStackCmd::applyToBundle(CFDictionaryRef info) {
  if (!fBundle || !info) return 0;
  if (fCtrlr && fCtrlr->containsBundle(fBundle)) return fCtrlr->reloadBundle(fBundle, info);
  return fBundle->reloadInfo(info);
}

void QVCoreStackCmd::setLabelText(const QString& text) { setText(text); }

void QVCoreStackCmd::setValueText(const QString& name, const QString& value) {
  // A name "Size" with the value "12" gives "Size 12"; an empty value gives the name alone,
  // without a trailing space.
  setText(value.isEmpty() ? name : name + QLatin1Char(' ') + value);
}

void QVCoreStackCmd::setValueTextEnable(bool enabled) {
  // Without a bundle the name is empty and only the verb is shown.
  const QString name = fBundle ? fBundle->displayName() : QString();
  setText((enabled ? StackCmdTr("Enable %1") : StackCmdTr("Disable %1")).arg(name));
}

void QVCoreStackCmd::setValueTextKelvin(bool kelvin) {
  setText(kelvin ? StackCmdTr("Kelvin On") : StackCmdTr("Kelvin Off"));
}

void QVCoreStackCmd::setValueTextAutoTone(bool on) {
  setText(on ? StackCmdTr("Auto Tone On") : StackCmdTr("Auto Tone Off"));
}

void QVCoreStackCmd::setValueTextAutoColor(bool on) {
  setText(on ? StackCmdTr("Auto Color On") : StackCmdTr("Auto Color Off"));
}

void QVCoreStackCmd::setValueTextCombo(const QString& name, const QString& value) { setValueText(name, value); }

void QVCoreStackCmd::setValueTextStyle(const QString& style) { setText(StackCmdTr("Style %1").arg(style)); }
