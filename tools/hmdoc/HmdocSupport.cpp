// hmdoc's shared steps: failures, arguments, the paging budget and loading a file.
#include "HmdocSupport.h"

#include <CoreFoundation/CFURL.h>
#include <QFileInfo>

#include <cstdio>

#include "QVDoc.h"
#include "QVImage.h"
#include "QVImageFormat.h"
#include "QVImageFormatOptions.h"
#include "QVQtCF.h"

namespace hmdoc {

int Fail(const QString& what, int code) {
  std::fprintf(stderr, "hmdoc: %s (code %d)\n", what.toUtf8().constData(), code);
  return 1;
}

Arguments::Arguments(const QStringList& words, const QStringList& valued) {
  for (qsizetype i = 0; i < words.size(); ++i) {
    const QString& word = words.at(i);
    if (!word.startsWith(QStringLiteral("--"))) {
      fPositional << word;
    } else if (valued.contains(word)) {
      if (i + 1 >= words.size()) {
        if (fProblem.isEmpty()) fProblem = QStringLiteral("%1 needs a value").arg(word);
        break;
      }
      fValues.insert(word, words.at(++i));
    } else {
      fFlags << word;
    }
  }
}

bool Arguments::number(const QString& name, long long* out) const {
  if (!has(name)) return false;
  bool ok = false;
  *out = value(name).toLongLong(&ok);
  return ok;
}

bool ApplyCacheBudget(const Arguments& args) {
  if (!args.has(QStringLiteral("--cache-mb"))) return true;
  long long megabytes = 0;
  // Up to a terabyte: the budget is a count of bytes in a double.
  if (!args.number(QStringLiteral("--cache-mb"), &megabytes) || megabytes < 1 || megabytes > (1LL << 20)) {
    Fail(QStringLiteral("--cache-mb takes a number of megabytes from 1 to 1048576"), 1005);
    return false;
  }
  QVImageSetCacheMemAbsolute(static_cast<double>(megabytes) * 1024.0 * 1024.0);
  return true;
}

int LoadDocument(const QString& path, QVRef<HMDoc>& doc, int* status) {
  if (!QFileInfo(path).isFile()) {
    Fail(QStringLiteral("no file at %1").arg(path), 1016);
    return 1016;
  }
  CFStringRef text = QVQtCF::createString(QFileInfo(path).absoluteFilePath());
  CFURLRef url = CFURLCreateWithFileSystemPath(kCFAllocatorDefault, text, kCFURLPOSIXPathStyle, false);
  CFRelease(text);
  QVImageFormatOptionsRef options = QVImageFormatOptionsCreate();
  QVImageFormatOptionsSetAlwaysLoadComposite(options, 1);
  QVDocRef core = nullptr;
  int err = QVImageFormatCreateDocFromFile(url, nullptr, options, &core);
  QVImageFormatOptionsRelease(options);
  CFRelease(url);
  if (err == 0 && !core) err = 1026;
  if (err != 0) {
    Fail(QStringLiteral("cannot read %1").arg(path), err);
    return err;
  }
  if (status) *status = QVDocGetStatus(core);
  doc = QVRef<HMDoc>(new HMDoc());
  err = doc->loadNativeDoc(core, kHMDocLoadNew, -1, kKTZPreviewerNone, false);
  QVDocRelease(core);
  if (err != 0) Fail(QStringLiteral("cannot load %1 into a document").arg(path), err);
  return err;
}

}  // namespace hmdoc
