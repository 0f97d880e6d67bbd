// The text areas the text benchmarks put on a photo: ten captions of 72 to 120 points in the
// tool's default style, in a diagonal row, every other one on a filled background.
#pragma once

#include <QString>

#include <vector>

#include "HMTextToolCtrlr2.h"
#include "QVCoreStackSettingsForTextElement.h"

namespace zelktools {

// Area i reads "Caption number N on the photo", N = i + shift (so a commit can change the words).
inline std::vector<QVCoreStackSettingsForTextElement> CaptionAreas(int shift = 0) {
  std::vector<QVCoreStackSettingsForTextElement> areas;
  _QVTextToolUiProperties properties;
  for (int i = 0; i < 10; ++i) {
    QVCoreStackSettingsForTextElement area;
    area.setUniqueTextAreaId(QStringLiteral("box%1").arg(i));
    properties.pointSize = 72.0f + 24.0f * float(i % 3);
    QString html = HMTextToolCtrlr2::defaultHtml(properties);
    html.replace(QStringLiteral(">Text<"), QStringLiteral(">Caption number %1 on the photo<").arg(i + shift));
    area.setHtml(html);
    area.setoRelativeRectAt100({0.05f + 0.09f * float(i), 0.05f + 0.08f * float(i), 0.3f, 0.15f});
    area.setStackingNumber(i);
    area.setBackgroundFill(i % 2 == 1);
    areas.push_back(area);
  }
  return areas;
}

}  // namespace zelktools
