// The portrait group of an edit stack: its face bundles, and the faces found in the photo that
// are not in the stack yet, read from the photo's side file "<photo>.faces.json".
#pragma once

#include <QList>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

#include "QVCoreStackGroup.h"

class QVCoreStackBundle;
class QVCoreStackCtrlr;

class QVCoreStackGroupPortrait : public QVCoreStackGroup {
 public:
  // The progress callback of a search: a command (0 begin, 1 busy, 2 end) and an amount; true
  // asks to stop (1007).
  using Progress = std::function<bool(int command, double amount)>;
  // What a test hands in instead of the side file: the faces of a photo path, or nothing to read
  // the side file as usual.
  using FaceSource = std::function<std::optional<QList<QRectF>>(const QString& photoPath)>;

  // Looks for the faces of the stack's photo: the side file next to it, "<photo>.faces.json", an
  // array of {"x", "y", "w", "h"} in pixels of the photo as stored. The list of found faces is
  // replaced by one face bundle per rectangle, in the file's order. No side file: no faces. A
  // file that does not parse, or one rectangle with a side of 0 or less or outside the photo:
  // no faces and one log line. A face the stack already holds (the same rectangle) is not found
  // again. No learned detector is asked. 0; 1005 without a stack; 1007
  // when the progress asks to stop; with a test's face source, 1005 for a refused rectangle.
  int findFaces(QVCoreStackCtrlr* stack, const Progress& progress = {});
  // The faces found and not in the stack, with the group's bundles (faces in the stack).
  int numFaces() const;
  // The found faces not in the stack: count, one (borrowed, null outside), take one out of the
  // list (released; 1005 when it is not there), put one in (-1 or past the end appends).
  int numDetectedFaces() const { return int(fFaces.size()); }
  QVCoreStackBundle* faceAtIndex(int index) const;
  int removeFace(QVCoreStackBundle* face);
  int insertFaceAtIndex(int index, QVCoreStackBundle* face);
  // Replaces the found faces with bundles of the rectangles, each checked against the size of
  // the photo as stored: 0, or 1005 for a rectangle with a side of 0 or less or outside it (the
  // list left as it was).
  int setDetectedFaces(const QList<QRectF>& faces, double photoWidth, double photoHeight);

  // Tests and tools: the faces findFaces takes instead of the side files (empty: side files).
  static void setDetectedFacesForTest(FaceSource source);
  // The side file's name of a photo.
  static QString sideFilePath(const QString& photoPath);
  // The rectangles of a side file's text; nullopt (with why) when it does not parse.
  static std::optional<QList<QRectF>> parseSideFile(const QByteArray& text, QString* why);
  // Whether each rectangle has both sides above 0 and lies inside the photo.
  static bool facesFit(const QList<QRectF>& faces, double photoWidth, double photoHeight);

 protected:
  friend class QVCoreStackGroup;
  explicit QVCoreStackGroupPortrait(const QString& classID);
  ~QVCoreStackGroupPortrait() override;

 private:
  void clearFaces();
  QList<QRectF> withoutFacesInStack(const QList<QRectF>& faces) const;
  std::vector<QVCoreStackBundle*> fFaces;  // one reference each
};
