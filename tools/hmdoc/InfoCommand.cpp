// hmdoc info: a file loaded into a layered document, printed as one JSON object (the document,
// then its layers in the document's order with their masks). Several files are read one after
// another in the one process, a line each, named by their "file".
#include "Commands.h"
#include "HmdocSupport.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

namespace hmdoc {

int Info(const QStringList& words) {
  const Arguments args(words, {QStringLiteral("--cache-mb")});
  if (!args.problem().isEmpty()) return Fail(args.problem(), 1005);
  if (args.positional().isEmpty()) return Fail(QStringLiteral("info takes a file"), 1005);
  if (!args.flag(QStringLiteral("--json"))) return Fail(QStringLiteral("info prints JSON only: give --json"), 1005);
  if (!ApplyCacheBudget(args)) return 1;
  const bool several = args.positional().size() > 1;
  int result = 0;
  for (const QString& path : args.positional()) {
    QVRef<HMDoc> doc;
    int status = 0;
    if (const int err = LoadDocument(path, doc, &status)) {
      result = 1;
      // The failure line is on stderr; the list's line says which file failed and how.
      if (several) {
        const QByteArray text =
            QJsonDocument(QJsonObject{{"file", path}, {"code", err}}).toJson(QJsonDocument::Compact);
        std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), stdout);
        std::fputc('\n', stdout);
      }
      continue;
    }
    PrintDocument(doc.get(), status, several ? path : QString());
  }
  return result;
}

}  // namespace hmdoc
