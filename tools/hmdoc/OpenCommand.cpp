// hmdoc open: files opened through the document manager (an open request editing the
// originals), each printed as info --json prints it; then, for one document, a composite save
// (--save-as) or a save through the manager's file operation (--stack-save).
#include <QFileInfo>

#include <cstdio>

#include "Commands.h"
#include "HMDoc.h"
#include "HMDocMgr.h"
#include "HMOpenInfo.h"
#include "HMSaveInfo.h"
#include "HmdocSupport.h"
#include "QVDoc.h"
#include "ZarvoMessageBox.h"

namespace hmdoc {

namespace {

// Matches the lowercase names exactly, so "PNG" is unknown. 0 is free to mean "unknown" because no
// format here uses it.
int OpenFormat(const QString& name) {
  if (name == QLatin1String("jpeg")) return 2;
  if (name == QLatin1String("tiff")) return 3;
  if (name == QLatin1String("psd")) return 4;
  if (name == QLatin1String("psb")) return 7;
  if (name == QLatin1String("png")) return 8;
  if (name == QLatin1String("qvphoto")) return 10;
  return 0;
}

}  // namespace

int Open(const QStringList& words) {
  const Arguments args(words, {QStringLiteral("--answer"), QStringLiteral("--save-as"), QStringLiteral("--quality"),
                               QStringLiteral("--stack-save"), QStringLiteral("--cache-mb")});
  if (!args.problem().isEmpty()) return Fail(args.problem(), 1005);
  if (!ApplyCacheBudget(args)) return 1;
  QStringList files = args.positional();
  QString out;
  const bool saveAs = args.has(QStringLiteral("--save-as"));
  // The output is the last positional word, not the option's value: "a.psd b.png --save-as png"
  // opens a.psd and writes b.png. That is why two words are the least it accepts.
  if (saveAs) {
    if (files.size() < 2) return Fail(QStringLiteral("--save-as takes a format and an output file"), 1005);
    out = files.takeLast();
  }
  if (files.isEmpty()) return Fail(QStringLiteral("open takes one or more files"), 1005);
  const int format = saveAs ? OpenFormat(args.value(QStringLiteral("--save-as"))) : 0;
  // Checked before anything is opened, so a mistyped format costs no load.
  if (saveAs && format == 0) return Fail(QStringLiteral("unknown format for --save-as"), 1005);

  // No box ever waits for a person: with --answer every box is answered so and printed; without,
  // a box takes its default button and is told on stderr.
  const bool answering = args.has(QStringLiteral("--answer"));
  const QString answer = args.value(QStringLiteral("--answer"));
  // answering and answer are captured by copy, so the stored function does not depend on this
  // function's variables.
  ZarvoMessageBox::setResponder([answering, answer](const ZarvoMessageBoxRecord& record) {
    const QString what = record.title.isEmpty() ? record.text : record.title;
    if (answering) {
      // These lines go to stdout among the JSON lines, so a reader has to tell them apart by the
      // "asked: " prefix.
      std::printf("asked: %s\n", what.toUtf8().constData());
      return answer;
    }
    std::fprintf(stderr, "hmdoc: %s: %s (answered %s)\n", what.toUtf8().constData(), record.text.toUtf8().constData(),
                 record.defaultButton.toUtf8().constData());
    return record.defaultButton;
  });
  QList<QVQtPath> paths;
  for (const QString& file : files) paths << QVQtPath(QFileInfo(file).absoluteFilePath());
  HMOpenInfo request(paths);
  request.setActionNoUI(1);
  if (args.flag(QStringLiteral("--ask"))) request.askEditOptions = true;
  HMDocMgr* manager = HMDocMgr::sharedInstance();
  const int opened = manager->loadDocs(request);
  // Goes through what the manager holds, not the list of files, so a file that did not open has no
  // line here.
  for (int i = 0; i < manager->count(); ++i)
    PrintDocument(manager->docAtIndex(i), QVDocGetStatus(manager->docAtIndex(i)->nativeDoc()));
  // The responder serves the opening and the printing; it is cleared before the first return that
  // follows, so it does not outlive this call.
  ZarvoMessageBox::setResponder({});
  // With --answer, opening nothing can be the result of the answer given, so it is not treated as
  // a failure.
  if (opened == 0 && !request.photos.isEmpty() && !answering)
    return Fail(QStringLiteral("nothing opened"), 1002);

  if (saveAs || args.has(QStringLiteral("--stack-save"))) {
    // Counts the manager's documents rather than the files named, so two files of which one opened
    // can still be saved.
    if (manager->count() != 1) return Fail(QStringLiteral("a save needs exactly one open document"), 1005);
    HMDoc* doc = manager->docAtIndex(0);
    HMSaveInfo info;
    // The quality is read only when a save was asked for; without --quality it is 100.
    long long quality = 100;
    if (args.has(QStringLiteral("--quality")) &&
        (!args.number(QStringLiteral("--quality"), &quality) || quality < 0 || quality > 100))
      return Fail(QStringLiteral("--quality takes 0 to 100"), 1005);
    info.quality = int32_t(quality);
    info.flatten = args.flag(QStringLiteral("--flatten"));
    int err = 0;
    // --save-as wins when both options are given. It saves a composite through the document itself
    // in the named format, while --stack-save goes through the manager and leaves info's format
    // and composite as HMSaveInfo set them.
    if (saveAs) {
      info.composite = true;
      info.format = format;
      QVQtPath path(QFileInfo(out).absoluteFilePath());
      err = doc->save(path, info, nullptr);
    } else {
      QVQtPath path(QFileInfo(args.value(QStringLiteral("--stack-save"))).absoluteFilePath());
      err = manager->saveDoc(nullptr, doc, path, info);
    }
    if (err != 0) return Fail(QStringLiteral("the save failed"), err);
  }
  return 0;
}

}  // namespace hmdoc
