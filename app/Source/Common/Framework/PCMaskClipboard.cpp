// The edit module's clipboard of a filter's mask record.
#include "PCMaskClipboard.h"

#include <QCoreApplication>
#include <QThread>

#include "QVCoreStackBundle.h"
#include "QVCoreStackMaskGroup.h"

// Created on first use and never deleted, so no static destructor releases the record at exit.
PCMaskClipboard* PCMaskClipboard::shared() {
  Q_ASSERT(!QCoreApplication::instance() || QThread::currentThread() == QCoreApplication::instance()->thread());
  static PCMaskClipboard* sClipboard = new PCMaskClipboard();
  return sClipboard;
}

PCMaskClipboard::~PCMaskClipboard() { clear(); }

bool PCMaskClipboard::copy(const QVCoreStackMaskGroup* mask) {
  if (!mask) return false;
  // The new record is fetched before the old one is released, so a failed copy leaves the earlier
  // mask ready to paste.
  CFDictionaryRef record = mask->createInfo();
  if (!record) return false;
  if (fRecord) CFRelease(fRecord);
  fRecord = record;
  emit changed();
  return true;
}

bool PCMaskClipboard::canPaste(const QVCoreStackBundle* bundle) const {
  return fRecord && bundle && bundle->supportsMask();
}

int PCMaskClipboard::paste(QVCoreStackMaskGroup* mask) const {
  // The code 1007 counts as cancelled, which PCLogFailure leaves out of the log.
  if (!fRecord || !mask) return 1007;
  return mask->loadInfo(fRecord);
}

void PCMaskClipboard::clear() {
  // An empty clipboard sends no changed().
  if (!fRecord) return;
  CFRelease(fRecord);
  fRecord = nullptr;
  emit changed();
}
