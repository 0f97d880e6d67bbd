// Super select's diagnostics for the developer: while the AI quick mask's "Show Segment Info"
// switch is on, the segment map and the mask Add would give are written, named by the document,
// into the "+raw" folder of the home folder, never over an existing file or through a link.
#pragma once

#include <QImage>
#include <QString>

class QVAIQuickMask;

class HMSuperSelectDiagnostics {
 public:
  HMSuperSelectDiagnostics() = delete;

  // The configuration's "ai_quick_mask" / "show_segment_info" switch.
  static bool segmentInfoShown();
  // A document's file name made a name of one file: separators, NUL and a leading full stop
  // replaced ("segments" for nothing left).
  static QString safeName(const QString& documentName);
  // The "+raw" folder of the home folder, made (0700) when missing; empty when it cannot be made
  // or is a link.
  static QString folder();

  // The segment map as "NAME.data" (a free name: "NAME 2.data" and on beside one that exists):
  // a line "segments WIDTH HEIGHT COUNT", then each pixel's segment, 16 bits little-endian, rows
  // top down. Written aside and renamed (0600). 0 and its path; 1026 without segments; 1005 for a
  // folder that cannot be used; the system's error number.
  static int dumpSegments(const QVAIQuickMask& segments, const QString& documentName, QString* outPath);
  // A mask (Grayscale8) as "NAME.TIFF" the same way; 1026 for a null mask.
  static int dumpMask(const QImage& mask, const QString& documentName, QString* outPath);

  // What the bar shows of a segment: "Class: Segment (LOW-HIGH) - Category: NAME (ID)", the
  // category the one that covers most of it.
  static QString segmentText(const QVAIQuickMask& segments, uint16_t segment);
};
