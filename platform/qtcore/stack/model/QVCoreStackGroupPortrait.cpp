// The portrait group: its faces in the stack and those found in the photo's side file.
#include "QVCoreStackGroupPortrait.h"

#include <QByteArray>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QMutexLocker>

#include <cerrno>
#include <cmath>
#include <cstring>

#include "QVCoreStackBundlePortrait.h"
#include "QVCoreStackCtrlr.h"
#include "QVCoreStackDocCtrlr.h"
#include "QVLog.h"
#include "QVQtRegularFile.h"

namespace {
// Keeps a list of found faces, fFaces, apart from the bundles the group already has in the stack.
// findFaces fills it: it asks the installed face source first, and if that gives no list it reads
// a JSON side file next to the photo. Either way the rectangles are checked against the photo
// size, those already in the stack are dropped, and setDetectedFaces makes one bundle for each
// that remains. The list owns one reference to each of its bundles. The lock guards the installed
// source, which is shared by all portrait groups.
QMutex sFaceSourceLock;
QVCoreStackGroupPortrait::FaceSource sFaceSource;

// A side file larger than this is no list of faces.
constexpr qint64 kSideFileLimit = 1 << 20;
// Checked before the entries are read: 1000 entries pass, 1001 refuse the whole file.
constexpr int kFaceLimit = 1000;
}  // namespace

QVCoreStackGroupPortrait::QVCoreStackGroupPortrait(const QString& classID) : QVCoreStackGroup(classID) {}

QVCoreStackGroupPortrait::~QVCoreStackGroupPortrait() { clearFaces(); }

void QVCoreStackGroupPortrait::clearFaces() {
  for (QVCoreStackBundle* face : fFaces) face->Release();
  fFaces.clear();
}

void QVCoreStackGroupPortrait::setDetectedFacesForTest(FaceSource source) {
  QMutexLocker lock(&sFaceSourceLock);
  sFaceSource = std::move(source);
}

QString QVCoreStackGroupPortrait::sideFilePath(const QString& photoPath) {
  return photoPath + QStringLiteral(".faces.json");
}

// Returns no value when the text is refused, with the reason in *why, which must not be null. An
// empty array is a valid answer of no faces. One bad entry refuses the whole list.
std::optional<QList<QRectF>> QVCoreStackGroupPortrait::parseSideFile(const QByteArray& text, QString* why) {
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
  if (error.error != QJsonParseError::NoError || !doc.isArray()) {
    *why = error.error != QJsonParseError::NoError ? error.errorString() : QStringLiteral("not an array");
    return std::nullopt;
  }
  const QJsonArray array = doc.array();
  if (array.size() > kFaceLimit) {
    *why = QStringLiteral("more than %1 faces").arg(kFaceLimit);
    return std::nullopt;
  }
  QList<QRectF> faces;
  for (const QJsonValue& entry : array) {
    // An entry that is no object becomes an empty one here, so it is refused below for its missing
    // "x".
    const QJsonObject face = entry.toObject();
    const char* names[4] = {"x", "y", "w", "h"};
    double values[4] = {};
    for (int i = 0; i < 4; ++i) {
      const QJsonValue value = face.value(QLatin1String(names[i]));
      if (!value.isDouble() || !std::isfinite(value.toDouble())) {
        *why = QStringLiteral("a face without a number \"%1\"").arg(QLatin1String(names[i]));
        return std::nullopt;
      }
      values[i] = value.toDouble();
    }
    faces.append(QRectF(values[0], values[1], values[2], values[3]));
  }
  return faces;
}

// Faces may touch the photo's edge: in a photo 100 wide, x 60 with width 40 fits and width 41 does
// not. An empty list fits.
bool QVCoreStackGroupPortrait::facesFit(const QList<QRectF>& faces, double photoWidth, double photoHeight) {
  for (const QRectF& face : faces) {
    // Written as a negated comparison so that a NaN size is refused as well.
    if (!(face.width() > 0) || !(face.height() > 0) || face.x() < 0 || face.y() < 0) return false;
    if (face.x() + face.width() > photoWidth || face.y() + face.height() > photoHeight) return false;
  }
  return true;
}

int QVCoreStackGroupPortrait::setDetectedFaces(const QList<QRectF>& faces, double photoWidth, double photoHeight) {
  if (!facesFit(faces, photoWidth, photoHeight)) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  // The new bundles are collected aside, so when one cannot be made those done so far are released
  // and the old list is still whole.
  std::vector<QVCoreStackBundle*> made;
  for (const QRectF& face : faces) {
    QVCoreStackBundlePortrait* bundle = QVCoreStackBundlePortrait::createWithFace(face);
    if (!bundle) {
      for (QVCoreStackBundle* done : made) done->Release();
      QV_LOG_EVENT(1016);
      return 1016;
    }
    made.push_back(bundle);
  }
  clearFaces();
  fFaces = std::move(made);
  return 0;
}

// Compares with the stack's bundles only; two equal rectangles within the input both stay.
QList<QRectF> QVCoreStackGroupPortrait::withoutFacesInStack(const QList<QRectF>& faces) const {
  QList<QRectF> fresh;
  for (const QRectF& face : faces) {
    bool inStack = false;
    for (int i = 0; i < numBundles() && !inStack; ++i)
      if (auto* bundle = dynamic_cast<QVCoreStackBundlePortrait*>(bundleAtIndex(i))) inStack = bundle->faceRect() == face;
    if (!inStack) fresh.append(face);
  }
  return fresh;
}

int QVCoreStackGroupPortrait::findFaces(QVCoreStackCtrlr* stack, const Progress& progress) {
  if (!stack) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  // A true answer cancels with 1007 before the old list is touched.
  if (progress && progress(0, 0)) return 1007;
  const QString photo = stack->docCtrlr() ? stack->docCtrlr()->path() : QString();
  const _QVSizeF size = stack->baseSizeAt100();
  FaceSource source;
  {
    // Only the copy is made under the lock. The source runs after it is released, so it may itself
    // call setDetectedFacesForTest without a deadlock.
    QMutexLocker lock(&sFaceSourceLock);
    source = sFaceSource;
  }
  int err = 0;
  if (std::optional<QList<QRectF>> given = source ? source(photo) : std::nullopt) {
    // A test's or tool's faces: a refused rectangle is the caller's mistake and answers 1005.
    err = facesFit(*given, size.width, size.height) ? setDetectedFaces(withoutFacesInStack(*given), size.width, size.height)
                                                    : setDetectedFaces(*given, size.width, size.height);
  } else {
    // Here the old faces go first, so a photo with no side file, or with a refused one, ends with
    // an empty list. A refused file is logged but err stays 0.
    clearFaces();
    const QString side = photo.isEmpty() ? QString() : sideFilePath(photo);
    const QFileInfo info(side);
    if (!side.isEmpty() && info.isFile()) {
      QString why;
      std::optional<QList<QRectF>> faces;
      QByteArray bytes;
      if (const int readErr = QVQtRegularFile::read(side, kSideFileLimit, &bytes))
        why = readErr == EFBIG ? QStringLiteral("larger than %1 bytes").arg(kSideFileLimit)
                               : QString::fromLocal8Bit(std::strerror(readErr));
      else
        faces = parseSideFile(bytes, &why);
      if (faces && !facesFit(*faces, size.width, size.height)) {
        why = QStringLiteral("a face outside the %1 x %2 photo").arg(size.width).arg(size.height);
        faces.reset();
      }
      if (faces)
        err = setDetectedFaces(withoutFacesInStack(*faces), size.width, size.height);
      else
        QVLogUTF8("QVCoreStackGroupPortrait: the faces of %s are not used: %s", qPrintable(side), qPrintable(why));
    }
  }
  if (progress) progress(2, 1);
  return err;
}

// Counts found faces and bundles in the stack together, while faceAtIndex reaches the found ones
// only: with 2 found and 3 in the stack this is 5, and valid indexes are 0 and 1.
int QVCoreStackGroupPortrait::numFaces() const { return int(fFaces.size()) + numBundles(); }

QVCoreStackBundle* QVCoreStackGroupPortrait::faceAtIndex(int index) const {
  return (index >= 0 && index < int(fFaces.size())) ? fFaces[size_t(index)] : nullptr;
}

int QVCoreStackGroupPortrait::removeFace(QVCoreStackBundle* face) {
  for (auto it = fFaces.begin(); it != fFaces.end(); ++it) {
    if (*it != face) continue;
    fFaces.erase(it);
    // Gives back the list's reference; a caller that goes on using the face needs one of its own.
    face->Release();
    return 0;
  }
  return 1005;
}

// Adds a reference of the list's own. An index out of range appends.
int QVCoreStackGroupPortrait::insertFaceAtIndex(int index, QVCoreStackBundle* face) {
  if (!face) return 1005;
  if (index < 0 || index > int(fFaces.size())) index = int(fFaces.size());
  face->AddRef();
  fFaces.insert(fFaces.begin() + index, face);
  return 0;
}
