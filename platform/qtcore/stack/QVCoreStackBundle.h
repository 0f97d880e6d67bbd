// A bundle of the edit-stack model: one filter of a stack with its stack items (the filter's
// parameters), its own state, an optional curves part, and its settings dictionary (the form
// undo steps and archives keep). A kind this model does not know is kept as it was read.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include <QString>
#include <vector>

#include "QVCoreStackNode.h"

class QVCoreStackCtrlr;
class QVCoreStackGroup;
class QVCoreStackItem;
class QVCoreStackBundleCurvesData;
class QVCoreStackMaskGroup;
struct QVCoreStackBundleDesc;

class QVCoreStackBundle : public QVCoreStackNode {
 public:
  // A new bundle of a kind (one reference): the class a factory is bound to for it
  // (QVCoreStackNode::registerNode), the class of the kinds with calls of their own, the plain
  // bundle for the others; null for a kind the registry does not know.
  static QVCoreStackBundle* createWithClassID(const QString& classID);
  // A new bundle that keeps a settings dictionary of a kind this model does not know, unchanged
  // (one reference); null for a dictionary without a class id.
  static QVCoreStackBundle* createOpaque(CFDictionaryRef info);

  // Whether the user may switch the bundle off.
  virtual bool canDisable() const;
  // An independent bundle with the same settings (one reference), not in any group.
  virtual QVCoreStackBundle* createCopy() const;

  bool isOpaque() const { return fOpaque != nullptr; }
  QString displayName() const;
  bool visible() const;
  // Switching off a bundle that cannot be disabled is refused (nothing changes).
  void setEnabled(bool enabled);

  int numStackItems() const { return int(fItems.size()); }
  // The stack item at the index (0: the bundle's filter), null outside; borrowed.
  QVCoreStackItem* stackItemAtIndex(int index) const;
  // The stack item of a filter class (or the bundle's state by its class id), null when none.
  QVCoreStackItem* stackItemWithClassID(const QString& classID) const;
  // The filter at the index as its class, null when it is of another class.
  template <class T>
  T* filterAtIndex(int index) const {
    return dynamic_cast<T*>(stackItemAtIndex(index));
  }
  // The bundle's own state (white-balance preset, Kelvin mode ...), null for kinds without.
  QVCoreStackItem* stateItem() const { return fState; }
  // The mark of the bundles the HDR merge owns (their state's "HDRMerge"): false, and not kept,
  // for a kind whose state has no such mark.
  bool isHDRMergeBundle() const;
  void setHDRMergeBundle(bool mark);
  // The automatic fit to canvas of the kinds whose picture may frame the layer or the document's
  // canvas (vignette, weather, textures, borders): while on, fitToCanvasByItself sets the fit as the document needs
  // it; a fit set by hand turns it off (setAutoFitToCanvas(false)). False, and not kept, for other
  // kinds; off for a bundle read from a file.
  bool autoFitToCanvas() const;
  void setAutoFitToCanvas(bool on);
  // With the automatic fit on: the picture fits the canvas exactly when the stack's document has
  // more than one layer (the effect then frames the whole picture, not its own layer). True when
  // the fit changed.
  bool fitToCanvasByItself(const QVCoreStackCtrlr& stack);
  // The mask record, null for kinds without a mask.
  QVCoreStackMaskGroup* maskGroup() const;
  bool supportsMask() const { return fMask != nullptr; }
  // Whether its mask keeps pixels painted into it that the render weighs: a local adjustment's, an
  // effect's and the overall settings' (the sky's mask is found in the photo, not painted).
  bool maskKeepsPixels() const;
  // Whether a settings dictionary carries a mask record.
  static bool infoHasMask(CFDictionaryRef info);
  // The curves part, null for kinds without.
  QVCoreStackBundleCurvesData* curvesData();
  const QVCoreStackBundleCurvesData* curvesData() const;

  // The settings dictionary: {"classID", "enabled", "name", "styleID", "items" {filter id: parameters},
  // "state", "mask", "curves", "own" (the kind's own settings, below)} and any keys of a newer model kept from a
  // dictionary this bundle read.
  CFDictionaryRef createInfo() const;
  // The same as a new reference in outInfo (the undo form); 0.
  int createInfoUndo(CFDictionaryRef& outInfo) const;
  // Loads a settings dictionary: 0; 1005 for one of another kind or with a value of the wrong
  // type or not finite, the bundle left as it was (one log line).
  int reloadInfo(CFDictionaryRef info);
  int checkInfo(CFDictionaryRef info) const;
  bool compareInfo(CFDictionaryRef info) const;
  // One parameter of one item back at its default; true when it changed.
  bool resetStackItemKey(QVCoreStackItem* item, CFStringRef key);
  // Every item, the state and the curves at their defaults, enabled.
  void reset();
  bool isDefault() const;
  // The name the panes show: the kind's display name until a pane or the user names it. Kept
  // outside the settings (no undo step).
  QString bundleName() const { return fBundleName; }
  void setBundleName(const QString& name) { fBundleName = name; }
  // The name the user gave it (empty while none).
  QString userName() const { return fUserName; }
  void setUserName(const QString& name) { fUserName = name; }
  // A fixed bundle stays in its stack (its pane cannot delete it).
  bool fixed() const { return permanent(); }
  // The empty placeholder kind, which a chosen filter replaces.
  bool isPlaceholder() const;
  // Whether the pane reloads on first show to take an automatic adjustment; none here.
  virtual bool autoAdjust() const { return false; }
  // Whether the bundle carries a masking and blending options item.
  bool hasBlendingOptions() const { return stackItemWithClassID(QStringLiteral("blending_options")) != nullptr; }
  // The style last applied to the bundle (empty: none); kept in the settings as "styleID", so undo
  // and redo carry it, and cleared by reset.
  QString presetStyleID() const { return fPresetStyleID; }
  void setPresetStyleID(const QString& id) { fPresetStyleID = id; }
  // The bundle keeps no rendered image of its own: nothing to drop.
  void invalidateEffectImage() {}

  const QVCoreStackBundleDesc* desc() const { return fDesc; }
  QVCoreStackGroup* group() const;

 protected:
  QVCoreStackBundle(const QString& classID, const QVCoreStackBundleDesc* desc);
  QVCoreStackBundle(const QVCoreStackBundle& other);
  ~QVCoreStackBundle() override;
  // A kind whose settings are more than its items' parameters keeps them itself, as one
  // dictionary under "own" of the settings dictionary: its form (a new reference, null: none),
  // its reading (null: the key is missing; with apply false only checked: 0 or 1005, nothing
  // changed), its defaults and whether it is at them. Undo, archives, copies and resets carry it.
  virtual CFDictionaryRef createOwnInfo() const { return nullptr; }
  virtual int readOwnInfo(CFDictionaryRef own, bool apply) {
    (void)own;
    (void)apply;
    return 0;
  }
  virtual void resetOwn() {}
  virtual bool ownIsDefault() const { return true; }

 private:
  // Reads a settings dictionary into new items and state without touching this bundle.
  int readInfo(CFDictionaryRef info, bool apply);

  const QVCoreStackBundleDesc* fDesc = nullptr;
  std::vector<QVCoreStackItem*> fItems;  // one reference each
  QVCoreStackItem* fState = nullptr;
  QVCoreStackItem* fMask = nullptr;
  CFMutableDictionaryRef fUnknown = nullptr;       // keys of a newer model
  CFMutableDictionaryRef fUnknownItems = nullptr;  // items of filters this model does not know
  CFDictionaryRef fOpaque = nullptr;               // the whole dictionary of a kind this model does not know
  QString fBundleName;
  QString fUserName;
  QString fPresetStyleID;
};

// The group that holds a bundle, null for a bundle in no group.
QVCoreStackGroup* QVCoreStackGroupFromBundle(QVCoreStackBundle* bundle);
