// hmdoc info: a file loaded into a layered document, printed as one JSON object (the document,
// then its layers in the document's order with their masks).
#include "Commands.h"
#include "HmdocSupport.h"

namespace hmdoc {

int Info(const QStringList& words) {
  const Arguments args(words, {QStringLiteral("--cache-mb")});
  if (!args.problem().isEmpty()) return Fail(args.problem(), 1005);
  if (args.positional().size() != 1) return Fail(QStringLiteral("info takes one file"), 1005);
  if (!args.flag(QStringLiteral("--json"))) return Fail(QStringLiteral("info prints JSON only: give --json"), 1005);
  if (!ApplyCacheBudget(args)) return 1;
  QVRef<HMDoc> doc;
  int status = 0;
  if (LoadDocument(args.positional().first(), doc, &status) != 0) return 1;
  PrintDocument(doc.get(), status);
  return 0;
}

}  // namespace hmdoc
