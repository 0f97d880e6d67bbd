// The stack-model tests' helpers: documents of one empty layer (no pixels), keys as CF strings,
// archives as bytes and back, an adjustment layer with its mask.
#pragma once

#include <CoreFoundation/CoreFoundation.h>
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include "PCStackArchive.h"
#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackBundleColorTone.h"
#include "QVCoreStackGroup.h"
#include "QVCoreStackItem.h"
#include "QVQtCF.h"

namespace stackmodeltest {

// A document of one layer over a canvas of the size, its stack made as every stack is.
inline QVRef<PCStackDocCtrlr> MakeDoc(float width = 600, float height = 400) {
  QVRef<PCStackDocCtrlr> doc(new PCStackDocCtrlr());
  doc->setCanvasRect100(_QVRectF{0, 0, width, height});
  doc->initializeWithEmptyLayer();
  return doc;
}

// A key as a CF string that lives as long as the test process (CFSTR of a run-time text).
inline CFStringRef Key(const char* key) { return __CFStringMakeConstantString(key); }

inline QByteArray Bytes(CFDataRef data) { return QVQtCF::toByteArray(data); }

inline QByteArray ArchiveOf(const QVCoreStackCtrlr* stack) {
  CFDataRef data = nullptr;
  if (stack->createArchive(data) != 0) return QByteArray();
  QByteArray bytes = Bytes(data);
  CFRelease(data);
  return bytes;
}

inline int LoadArchive(QVCoreStackCtrlr* stack, const QByteArray& bytes) {
  QVQtCF::Ref<CFDataRef> data(QVQtCF::createData(bytes));
  return stack->loadArchive(data.get());
}

inline QVCoreStackItem* RawFilter(PCStackCtrlr* stack) {
  QVCoreStackBundleColorTone* tone = stack->colorToneBundle();
  return tone ? tone->stackItemAtIndex(0) : nullptr;
}

// The adjustment group's first bundle, made with the group.
inline QVCoreStackBundle* AddMaskedAdjustment(PCStackCtrlr* stack) {
  QVCoreStackGroup* group = nullptr;
  EXPECT_EQ(stack->makeAdjustmentGroup(group), 0);
  QVCoreStackBundle* made = nullptr;
  EXPECT_EQ(stack->createBundleInstance(stack->newAdjustmentBundleID(), made), 0);
  if (!made) return nullptr;
  EXPECT_EQ(stack->insertBundleAtIndex(group, made, -1), 0);
  made->Release();
  return made;
}

}  // namespace stackmodeltest
