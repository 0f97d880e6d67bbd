// The portrait bundle of an edit stack: one face of the photo, its rectangle in pixels of the
// photo as stored, its skin, eye, mouth and face enhancers, and the flag of the default style.
#pragma once

#include <QImage>
#include <QRectF>
#include <QString>

#include <atomic>

#include "QVCoreStackBundle.h"

class QVCoreStackItem;

class QVCoreStackBundlePortrait : public QVCoreStackBundle {
 public:
  explicit QVCoreStackBundlePortrait(const QVCoreStackBundleDesc* desc);
  QVCoreStackBundle* createCopy() const override;

  // A new face bundle of the rectangle (one reference); null when the registry has no portrait kind.
  static QVCoreStackBundlePortrait* createWithFace(const QRectF& face);

  // The four enhancers by their place in the bundle: skin 0, eyes 1, mouth 2, face 3.
  QVCoreStackItem* skinEnhancer() const { return stackItemAtIndex(0); }
  QVCoreStackItem* eyeEnhancer() const { return stackItemAtIndex(1); }
  QVCoreStackItem* mouthEnhancer() const { return stackItemAtIndex(2); }
  QVCoreStackItem* faceEnhancer() const { return stackItemAtIndex(3); }

  // The face's rectangle (pixels of the photo as stored, origin top left). Setting it gives the
  // skin enhancer the same bounds.
  QRectF faceRect() const;
  void setFaceRect(const QRectF& face);
  // The face's bounds a skin enhancer holds ("PortraitEnhancerFaceBounds", the same pixels; empty
  // when it holds none): where the face tool keeps the box being adjusted.
  static QRectF faceBounds(const QVCoreStackItem* skin);
  static void setFaceBounds(QVCoreStackItem* skin, const QRectF& face);
  // A picture of the face for the persona's buttons and the face's pane (not stored: whoever shows
  // the photo cuts it; null until then).
  const QImage& thumbImage() const { return fThumb; }
  void setThumbImage(const QImage& picture) { fThumb = picture; }
  // Whether the face carries exactly the default style.
  bool autoDefault() const;
  void setAutoDefault(bool on);

  // A section's reset: every setting of the enhancer at its default but its switch, the features
  // the user placed (eyes, mouth, a closed mouth) and the skin preview; whether it is so already.
  static void resetEnhancer(QVCoreStackItem* enhancer);
  static bool isEnhancerReset(const QVCoreStackItem* enhancer);

  // The enhancers' engine: a learned model that does not exist here, so retouching changes no
  // pixels and a computation answers 1025.
  static bool available() { return false; }
  static int computeEnhancement() { return 1025; }

  // The default style: its name and id, and the fix-up a style dictionary goes through (it
  // keeps the face's own rectangle out of a style; one reference for the caller).
  static QString defaultStyleName();
  static QString defaultStyleUUID();
  static CFDictionaryRef fixUpStyle(CFDictionaryRef style);

  // The persona's default style choice (the preferences' combo) and its loading (a stand-in:
  // journalled as a start, nothing loaded).
  static std::atomic<int> sDefaultStyle;
  static void loadDefaultStyleMap();

 protected:
  ~QVCoreStackBundlePortrait() override;

 private:
  QImage fThumb;
};
