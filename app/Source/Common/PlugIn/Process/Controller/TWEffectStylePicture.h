// The picture of one effect style made from the small copy of the open photo, by the effect's own
// renderer where one is built (the vignette, the film grain), else the photo unchanged and marked
// unrendered.
#pragma once

#include <QImage>
#include <QString>

class TWEffectStylePicture {
 public:
  // The style's picture (TWStylePreviewRenderer::RenderFn; any thread). An empty style is the
  // filter's default look: its registry defaults.
  static QImage render(const QImage& source, const QString& classID, const QString& style, bool* rendered);
  // Reads what the renderers share (the registry's defaults) on the calling thread: the main
  // thread, before the first picture.
  static void prepare();
  // Whether the effect has a renderer of its own.
  static bool hasRenderer(const QString& classID);
};
