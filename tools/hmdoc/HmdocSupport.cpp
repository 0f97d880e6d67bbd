// hmdoc's shared steps: failures, arguments, the paging budget, loading a file and printing a
// document.
#include <QJsonArray>
#include <QJsonObject>

#include "PCStackCtrlr.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackCropInfo.h"
#include "QVCoreStackGroup.h"
#include "QVCoreStackItem.h"
#include "QVQtCF.h"
#include "StackToolIO.h"
#include "HmdocSupport.h"

#include <CoreFoundation/CFURL.h>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

#include "HMLayer.h"
#include "HMMask.h"
#include "QVDoc.h"
#include "QVImage.h"
#include "QVImageFormat.h"
#include "QVImageFormatOptions.h"
#include "QVLayer.h"
#include "QVQtCF.h"

namespace hmdoc {

namespace {

QJsonArray Rect(const _QVRect& rect) { return QJsonArray{rect.x, rect.y, rect.width, rect.height}; }

// Takes the bytes from the highest to the lowest, so 0x41424344 becomes "ABCD". The shift has to
// be signed: the loop ends when it goes from 0 to -8.
QString FourCharacters(uint32_t code) {
  QString text;
  for (int shift = 24; shift >= 0; shift -= 8) text += QChar(static_cast<char16_t>((code >> shift) & 0xFF));
  return text;
}

// Walks the mask types by number, so "kind" in the output is the same number that GetMaskWithType
// and mip's --mask take. Types the layer lacks are left out, so the position in "masks" is not the
// kind.
QJsonObject Layer(HMLayer* layer) {
  QVLayerRef core = layer->GetLayerRef();
  QJsonArray masks;
  for (int type = 0; type < kHMMaskTypeCount; ++type) {
    HMMask* mask = layer->GetMaskWithType(type);
    if (!mask) continue;
    QVImageRef image = mask->getMaskImage();
    // A mask that has no image is still listed, with bounds of four zeros.
    masks.append(QJsonObject{{"kind", type},
                             {"id", mask->getID()},
                             {"bounds", Rect(image ? QVImageGetBounds(image) : _QVRect{0, 0, 0, 0})}});
  }
  return QJsonObject{{"id", layer->GetLayerID()},
                     {"name", layer->displayName()},
                     {"bounds", Rect(QVLayerGetBounds(core))},
                     {"opacity", static_cast<int>(QVLayerGetOpacity(core))},
                     {"visible", QVLayerGetVisible(core) > 0},
                     {"blend", FourCharacters(QVLayerGetBlend(core))},
                     {"smart", layer->isSmart()},
                     {"masks", masks}};
}

}  // namespace

// The result is 1 whatever the code, so a command can end with "return Fail(...)" and use it as
// its exit status. A function whose caller needs the code itself must return that separately, as
// LoadDocument does.
int Fail(const QString& what, int code) {
  std::fprintf(stderr, "hmdoc: %s (code %d)\n", what.toUtf8().constData(), code);
  return 1;
}

// Splits the words in one pass. Only a leading "--" marks an option, so "-5" is positional. An
// option given twice keeps its last value, because the map's insert replaces the earlier one; New
// collects its repeated --layer options beforehand for that reason.
Arguments::Arguments(const QStringList& words, const QStringList& valued) {
  for (qsizetype i = 0; i < words.size(); ++i) {
    const QString& word = words.at(i);
    if (!word.startsWith(QStringLiteral("--"))) {
      fPositional << word;
    } else if (valued.contains(word)) {
      // A valued option as the last word has nothing to take. The problem is kept for the command
      // to report, since a constructor has no result to return.
      if (i + 1 >= words.size()) {
        if (fProblem.isEmpty()) fProblem = QStringLiteral("%1 needs a value").arg(word);
        break;
      }
      // Steps past the value so that the next round does not read it as a word of its own. The
      // value is taken as it stands, even when it begins with "--".
      fValues.insert(word, words.at(++i));
    } else {
      fFlags << word;
    }
  }
}

// Leaves *out untouched when the option is absent, so a caller's default survives. A value that
// does not parse writes 0 and answers false, so the result must be checked before *out is used.
bool Arguments::number(const QString& name, long long* out) const {
  if (!has(name)) return false;
  bool ok = false;
  *out = value(name).toLongLong(&ok);
  return ok;
}

// Without the option the budget stays as it is and the answer is true. On false the failure line
// is already printed, so callers just return 1. They call this before loading any document.
bool ApplyCacheBudget(const Arguments& args) {
  if (!args.has(QStringLiteral("--cache-mb"))) return true;
  long long megabytes = 0;
  // Up to a terabyte: the budget is a count of bytes in a double.
  if (!args.number(QStringLiteral("--cache-mb"), &megabytes) || megabytes < 1 || megabytes > (1LL << 20)) {
    Fail(QStringLiteral("--cache-mb takes a number of megabytes from 1 to 1048576"), 1005);
    return false;
  }
  // The product is made in doubles: 512 gives 536870912 bytes, and the upper limit of 1048576
  // gives 2 to the power 40, which a double holds exactly.
  QVImageSetCacheMemAbsolute(static_cast<double>(megabytes) * 1024.0 * 1024.0);
  return true;
}

// Answers the failing code rather than Fail's 1, so Info can put it in its JSON line. Use doc only
// when the answer is 0: it is replaced before the native load, so a failure there leaves a new
// document in it. status may also have been set by then.
int LoadDocument(const QString& path, QVRef<HMDoc>& doc, int* status) {
  // isFile is false for a directory as well as for a missing path, so both end here with 1016.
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
  // A read that reports success but gives no document is turned into an error, so the code below
  // can rely on core being set.
  if (err == 0 && !core) err = 1026;
  if (err != 0) {
    Fail(QStringLiteral("cannot read %1").arg(path), err);
    return err;
  }
  // Read while this function still holds its reference to core, which is released after the load.
  if (status) *status = QVDocGetStatus(core);
  doc = QVRef<HMDoc>(new HMDoc());
  err = doc->loadNativeDoc(core, kHMDocLoadNew, -1, kKTZPreviewerNone, false);
  // Releases this function's own reference whether or not the load worked, so it comes before err
  // is looked at.
  QVDocRelease(core);
  if (err != 0) Fail(QStringLiteral("cannot load %1 into a document").arg(path), err);
  return err;
}

}  // namespace hmdoc

namespace hmdoc {

// The status comes from the caller and is printed unchanged; the other values are read from the
// document at the time of the call.
void PrintDocument(HMDoc* doc, int status, const QString& file) {
  const _QVRect bounds = QVDocGetBounds(doc->nativeDoc());
  QJsonArray layers;
  for (int i = 0; i < doc->layerCount(); ++i) layers.append(Layer(doc->GetLayer(i)));
  QJsonObject out{{"id", doc->docID()},
                  {"displayName", doc->displayName()},
                  {"width", bounds.width},
                  {"height", bounds.height},
                  {"depth", static_cast<int>(doc->depth())},
                  {"planes", static_cast<int>(QVDocGetImagePlanes(doc->nativeDoc()))},
                  {"target", doc->indexOfLayerWithID(doc->targetLayer())},
                  {"status", status},
                  {"layers", layers}};
  if (!file.isEmpty()) out.insert(QStringLiteral("file"), file);
  // Compact output has no line breaks, and JSON escapes those inside strings, so one document is
  // exactly one line and a reader can split the output by lines.
  const QByteArray text = QJsonDocument(out).toJson(QJsonDocument::Compact);
  std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), stdout);
  std::fputc('\n', stdout);
}

// The scalar values of every stack item of the stack, flat by key (the first holder's), with the
// crop as [x, y, w, h, angle] when one is applied.
QJsonObject StackValues(PCStackCtrlr* stack) {
  QJsonObject values;
  for (int g = 0; g < stack->numGroups(); ++g) {
    QVCoreStackGroup* group = stack->groupAtIndex(g);
    for (int b = 0; b < group->numBundles(); ++b) {
      QVCoreStackBundle* bundle = group->bundleAtIndex(b);
      if (bundle->isOpaque()) continue;
      for (int i = 0; i < bundle->numStackItems(); ++i) {
        QVQtCF::Ref<CFDictionaryRef> info(bundle->stackItemAtIndex(i)->createInfo());
        const QJsonObject item = qvstack::JSONValue(info.get()).toObject();
        // Only numbers and booleans are kept; strings, arrays and nested objects are dropped. The
        // contains test makes the first holder win: if two items have the same key with 10 and
        // then 20, the result has 10.
        for (auto it = item.begin(); it != item.end(); ++it)
          if ((it.value().isDouble() || it.value().isBool()) && !values.contains(it.key())) values.insert(it.key(), it.value());
      }
    }
  }
  QVCoreStackCropInfo crop;
  // Comes after the walk, and insert replaces, so an applied crop takes the "crop" key even if an
  // item had a value of that name. With an error or no applied crop, nothing is added here.
  if (stack->cropInfo(crop) == 0 && crop.applied)
    values.insert(QStringLiteral("crop"), QJsonArray{crop.rect.x, crop.rect.y, crop.rect.width, crop.rect.height, crop.angle});
  return values;
}

}  // namespace hmdoc
