// The small copy of the open photo that the effects style pictures are made from: the edit's
// stack rendered into a box, 8-bit sRGB, as a picture the workers may share.
#pragma once

#include <QImage>

class QVCoreStackDocCtrlr;

class TWStyleSource {
 public:
  // The document rendered to fit side x side (never enlarged); null when it cannot be rendered.
  static QImage render(QVCoreStackDocCtrlr* doc, int side);
};
