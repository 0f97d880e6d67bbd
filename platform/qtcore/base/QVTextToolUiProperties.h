// The text tool's style as one record, exchanged between the text tool, its widgets and the
// settings: font, colours, sizes, style flags, spacing, opacity and the background box.
#pragma once

#include <QColor>
#include <QString>

struct _QVTextToolUiProperties {
  QString fontFamily = QStringLiteral("Arial");
  QColor textColor = QColor(Qt::white);
  float pointSize = 72.0f;
  // Kept equal to the point size by the settings.
  float secondSize = 72.0f;
  bool italic = false;
  bool bold = false;
  bool underline = false;
  int alignment = 1;
  float lineSpacing = 1.0f;
  int characterSpacing = 0;
  int opacity = 100;  // percent
  bool backgroundFill = false;
  int backgroundOpacity = 50;  // percent
  QColor backgroundColor = QColor(Qt::white);
};
