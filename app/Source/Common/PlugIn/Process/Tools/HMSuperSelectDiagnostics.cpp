// Super select's diagnostics: the segment map and the mask written beside the other dumps.
#include "HMSuperSelectDiagnostics.h"

#include <CoreFoundation/CoreFoundation.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "CBaseCore.h"
#include "HMImageDataProvider.h"
#include "QVAIQuickMask.h"
#include "QVConfig.h"
#include "QVFileMgr.h"
#include "QVImageFormat.h"
#include "QVQtCF.h"

namespace {

// A free path in the folder for name and extension (the core's unique-name rule); empty when none.
QString DiagnosticsFreePath(const QString& folder, const QString& name, const QString& extension) {
  QVQtCF::Ref<CFURLRef> folderURL(QVFileMgrCreateFileSystemRepresentation(QFile::encodeName(folder).constData(), true));
  QVQtCF::Ref<CFStringRef> file(QVQtCF::createString(name + QLatin1Char('.') + extension));
  // Without a folder URL there is nothing to search, so the result stays null and the caller gets
  // an empty path.
  QVQtCF::Ref<CFURLRef> free(folderURL ? QVFileMgrCreateUniquePathName(folderURL.get(), file.get(), true, nullptr, nullptr)
                                       : nullptr);
  if (!free) return QString();
  char path[4096] = {};
  if (!CFURLGetFileSystemRepresentation(free.get(), true, reinterpret_cast<UInt8*>(path), sizeof(path))) return QString();
  const QString made = QFile::decodeName(path);
  // A link of that name (even one pointing nowhere) is no free name.
  return QFileInfo(made).isSymLink() ? QString() : made;
}

}  // namespace

bool HMSuperSelectDiagnostics::segmentInfoShown() {
  return QVConfig::sharedInstance()->valueBool(QStringLiteral("ai_quick_mask"), QStringLiteral("show_segment_info"), false);
}

QString HMSuperSelectDiagnostics::safeName(const QString& documentName) {
  QString name = documentName;
  // Done before the name becomes part of a path passed as a C string, where a NUL would end it
  // early.
  name.replace(QChar(0), QLatin1Char('_'));
  QVQtCF::Ref<CFStringRef> given(QVQtCF::createString(name));
  QVQtCF::Ref<CFStringRef> legal(given ? QVFileMgrCreateLegalFileName(given.get()) : nullptr);
  name = legal ? QVQtCF::toQString(legal.get()) : QString();
  // Separators are replaced after the legal-name step, on whatever it handed back. The loop below
  // then changes only the first character: "..x" becomes "_.x" and the loop stops.
  name.replace(QLatin1Char('/'), QLatin1Char('_'));
  while (name.startsWith(QLatin1Char('.'))) name[0] = QLatin1Char('_');
  // Trimming only decides whether anything is left; the name returned keeps its outer spaces.
  return name.trimmed().isEmpty() ? QStringLiteral("segments") : name;
}

QString HMSuperSelectDiagnostics::folder() {
  CFURLRef url = nullptr;
  QVFileMgrGetFolderPathCopy(nullptr, kQVFolderHome, CFSTR("+raw"), &url);
  // Keeps the URL until the function returns, as url itself is still used below to read the path
  // and to make the folder.
  const QVQtCF::Ref<CFURLRef> held(url);
  char path[4096] = {};
  if (!url || !CFURLGetFileSystemRepresentation(url, true, reinterpret_cast<UInt8*>(path), sizeof(path))) return QString();
  const QString folder = QFile::decodeName(path);
  // Tested before isDir(), which follows links and would accept a link to a folder.
  if (QFileInfo(folder).isSymLink()) return QString();
  if (!QFileInfo(folder).isDir()) {
    if (QVFileMgrCreateDirectory(url) != 0) return QString();
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  }
  // Looked at again after the folder may have been made, so the path is returned only for a real
  // folder.
  return QFileInfo(folder).isDir() && !QFileInfo(folder).isSymLink() ? folder : QString();
}

int HMSuperSelectDiagnostics::dumpSegments(const QVAIQuickMask& segments, const QString& documentName, QString* outPath) {
  if (outPath) outPath->clear();
  const int32_t w = segments.width(), h = segments.height();
  if (w <= 0 || h <= 0) return 1026;
  const QString into = folder();
  const QString path = into.isEmpty() ? QString() : DiagnosticsFreePath(into, safeName(documentName), QStringLiteral("data"));
  if (path.isEmpty()) return 1005;
  QByteArray bytes = QStringLiteral("segments %1 %2 %3\n").arg(w).arg(h).arg(segments.segmentCount()).toLatin1();
  const qsizetype head = bytes.size();
  // The cast makes the product 64 bits wide on 64-bit systems before it is multiplied out. A 4 by
  // 2 map with 3 segments has a 15-byte header and 16 bytes of labels, 31 in all.
  bytes.resize(head + qsizetype(w) * h * 2);
  // Taken after the resize, which may move the buffer. Label 258 is then written as the bytes 2
  // and 1.
  char* at = bytes.data() + head;
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      const uint16_t label = segments.segmentAt(x, y);
      *at++ = char(label & 0xff);
      *at++ = char(label >> 8);
    }
  QVQtCF::Ref<CFDataRef> data(CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(bytes.constData()), CFIndex(bytes.size())));
  if (!data) return 1073;
  // Written aside and renamed onto the free name: a link put there meanwhile is replaced, never followed.
  if (const int err = QVFileMgrWritePrivateFileContentsPathUTF8(data.get(), QFile::encodeName(path).constData())) return err;
  // Set only once the file is in place; cleared on entry, it stays empty after a failure.
  if (outPath) *outPath = path;
  return 0;
}

int HMSuperSelectDiagnostics::dumpMask(const QImage& mask, const QString& documentName, QString* outPath) {
  if (outPath) outPath->clear();
  if (mask.isNull()) return 1026;
  const QString into = folder();
  const QString path = into.isEmpty() ? QString() : DiagnosticsFreePath(into, safeName(documentName), QStringLiteral("TIFF"));
  if (path.isEmpty()) return 1005;
  QVImageRef image = HMImageDataProvider::createImageFromPicture(mask.convertToFormat(QImage::Format_Grayscale8));
  if (!image) return 1026;
  // The image writer names the file itself: it writes in a private folder of its own, from
  // where the file is renamed onto the free name.
  QTemporaryDir aside(into + QStringLiteral("/.superselect-XXXXXX"));
  // The private folder lies inside the target folder, so the rename below stays on one file
  // system. It is removed with its leftovers when aside goes out of scope, on failures too.
  int err = aside.isValid() ? 0 : 1005;
  if (err == 0)
    err = QVImageFormatDumpImageUTF8(image, "mask", QFile::encodeName(aside.path()).constData());
  // Released before the error is looked at, so a failed write doesn't leak the image.
  QVImageRelease(image);
  if (err) return err;
  const QByteArray from = QFile::encodeName(aside.path() + QStringLiteral("/mask.TIFF"));
  // A rename replaces a link at the free name instead of writing through it.
  if (std::rename(from.constData(), QFile::encodeName(path).constData()) != 0) return errno ? errno : 1005;
  QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  if (outPath) *outPath = path;
  return 0;
}

QString HMSuperSelectDiagnostics::segmentText(const QVAIQuickMask& segments, uint16_t segment) {
  // The category that covers most of the segment.
  uint32_t best = QVAIQuickMask::kCategoryNone;
  // Segment 0 means no segment, so it keeps the category none without building a mask.
  if (segment) {
    const QImage part = segments.segmentsMask({segment});
    double most = 0;
    for (uint32_t category : segments.availableCategories()) {
      // Coverage is summed by strength, not by pixel count: 3 pixels at 255 give 765 and beat 10
      // pixels at 50, which give 500.
      const QImage cover = segments.mask(QVAIQuickMask::bit(category)).convertToFormat(QImage::Format_Grayscale8);
      double sum = 0;
      for (int y = 0; y < part.height() && y < cover.height(); ++y) {
        const uint8_t* p = part.constScanLine(y);
        const uint8_t* c = cover.constScanLine(y);
        for (int x = 0; x < part.width() && x < cover.width(); ++x)
          if (p[x]) sum += c[x];
      }
      // Strictly greater, so on a tie the category listed first stays, and a segment that nothing
      // covers keeps none.
      if (sum > most) most = sum, best = category;
    }
  }
  const QString name = QVAIQuickMask::categoryName(best);
  // The label is shown as its low and high bytes: 513 reads "Segment (1-2)".
  const QString segmentPart = QStringLiteral("%1 (%2-%3)").arg(QStringLiteral("Segment")).arg(segment & 0xff).arg(segment >> 8);
  const QString categoryPart = QStringLiteral("%1 (%2)").arg(name.isEmpty() ? QStringLiteral("None") : name).arg(best);
  // Both texts go in with one arg() call, so a percent sign and digit inside a category name is
  // not taken for a placeholder.
  return QStringLiteral("Class: %1 - Category: %2").arg(segmentPart, categoryPart);
}
