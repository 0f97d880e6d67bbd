// The sharpening bundle of the effects: three sharpening filters (high pass, progressive, unsharp
// mask) of which one is switched on at a time, and the protect-colours filter beside them.
#pragma once

#include "QVCoreStackBundle.h"

class QVCoreStackBundleSharpening : public QVCoreStackBundle {
 public:
  // The kinds, in the order of the bundle's items (and of the pane's type list).
  enum Kind { kHighPass = 0, kProgressive = 1, kUnsharpMask = 2, kKinds = 3 };

  explicit QVCoreStackBundleSharpening(const QVCoreStackBundleDesc* desc);
  QVCoreStackBundle* createCopy() const override;

  // Whether the kind's filter is switched on ("<Kind>Enabled"); false for an unknown kind.
  bool isFilterEnabled(int kind) const;
  void setFilterEnabled(int kind, bool enabled);
  void setHighPassFilterEnabled(bool on) { setFilterEnabled(kHighPass, on); }
  void setProgressiveFilterEnabled(bool on) { setFilterEnabled(kProgressive, on); }
  void setUnsharpMaskFilterEnabled(bool on) { setFilterEnabled(kUnsharpMask, on); }
  // The first kind switched on, in the kinds' order; high pass when none is.
  int sharpeningTypeIndex() const;

  // The filter class of a kind ("QVCoreFilterSharpenHighPass" ...), null for an unknown kind.
  static const char* filterClassID(int kind);

 protected:
  // The same bundle under a kind of another model (its own class id and description).
  QVCoreStackBundleSharpening(const QString& classID, const QVCoreStackBundleDesc* desc)
      : QVCoreStackBundle(classID, desc) {}
  QVCoreStackBundleSharpening(const QVCoreStackBundleSharpening& other) = default;
  ~QVCoreStackBundleSharpening() override;
};
