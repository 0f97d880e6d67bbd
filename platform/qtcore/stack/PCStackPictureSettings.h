// What a small picture of a whole edit shows, as settings the browsers' pictures are compared by:
// a record of everything the render of the document takes and nothing it does not.
#pragma once

#include <QByteArray>

class QVCoreStackDocCtrlr;

class PCStackPictureSettings {
 public:
  // The record of the document as a render shows it: each layer's settings as the render takes
  // them (a bundle's own name, the mark of the style last applied to it and the quick mask's
  // overlay, which only on-screen previews draw, are left out), each layer's visibility, opacity,
  // blend mode, place, mask and fill colour, and the canvas. The target layer and bundle and the
  // user snapshots are not in it. 0; 1026 without a document; the archive writer's code.
  static int create(const QVCoreStackDocCtrlr* doc, QByteArray& outRecord);
  // Whether the filters browser's pictures, made when create answered previous, show the document
  // otherwise than it is now: true for an empty previous record, one that differs, or a document
  // whose record cannot be made.
  static bool filterRequiresUpdate(const QVCoreStackDocCtrlr* doc, const QByteArray& previous);
};
