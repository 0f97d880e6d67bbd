// The edit module's clipboard of a filter's mask record: one per process, so a mask copied in one
// pane (or one photo) can be pasted onto any bundle that carries a mask; tells when it changes.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include <QObject>

class QVCoreStackBundle;
class QVCoreStackMaskGroup;

class PCMaskClipboard : public QObject {
  Q_OBJECT

 public:
  // The process's clipboard (main thread only).
  static PCMaskClipboard* shared();

  // Keeps a copy of the record's settings in place of an earlier copy; false for no record.
  bool copy(const QVCoreStackMaskGroup* mask);
  bool hasMask() const { return fRecord != nullptr; }
  // A mask is copied and the bundle carries a mask record.
  bool canPaste(const QVCoreStackBundle* bundle) const;
  // Loads the copied settings into the record: 0; 1007 with nothing copied; the record's code.
  int paste(QVCoreStackMaskGroup* mask) const;
  // Forgets the copy (tests, and a clean slate).
  void clear();

 signals:
  // A copy was taken or forgotten: paste buttons follow it.
  void changed();

 private:
  PCMaskClipboard() = default;
  ~PCMaskClipboard() override;

  CFDictionaryRef fRecord = nullptr;  // the copied record's settings (one reference)
};
