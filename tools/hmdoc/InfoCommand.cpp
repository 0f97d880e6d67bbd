// hmdoc info: a file loaded into a layered document, printed as one JSON object (the document,
// then its layers in the document's order with their masks).
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

#include "Commands.h"
#include "HMLayer.h"
#include "HMMask.h"
#include "HmdocSupport.h"
#include "QVDoc.h"
#include "QVLayer.h"

namespace hmdoc {
namespace {

QJsonArray Rect(const _QVRect& rect) { return QJsonArray{rect.x, rect.y, rect.width, rect.height}; }

QString FourCharacters(uint32_t code) {
  QString text;
  for (int shift = 24; shift >= 0; shift -= 8) text += QChar(static_cast<char16_t>((code >> shift) & 0xFF));
  return text;
}

QJsonObject Layer(HMLayer* layer) {
  QVLayerRef core = layer->GetLayerRef();
  QJsonArray masks;
  for (int type = 0; type < kHMMaskTypeCount; ++type) {
    HMMask* mask = layer->GetMaskWithType(type);
    if (!mask) continue;
    QVImageRef image = mask->getMaskImage();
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

int Info(const QStringList& words) {
  const Arguments args(words, {QStringLiteral("--cache-mb")});
  if (!args.problem().isEmpty()) return Fail(args.problem(), 1005);
  if (args.positional().size() != 1) return Fail(QStringLiteral("info takes one file"), 1005);
  if (!args.flag(QStringLiteral("--json"))) return Fail(QStringLiteral("info prints JSON only: give --json"), 1005);
  if (!ApplyCacheBudget(args)) return 1;
  QVRef<HMDoc> doc;
  int status = 0;
  if (LoadDocument(args.positional().first(), doc, &status) != 0) return 1;
  const _QVRect bounds = QVDocGetBounds(doc->nativeDoc());
  QJsonArray layers;
  for (int i = 0; i < doc->layerCount(); ++i) layers.append(Layer(doc->GetLayer(i)));
  const QJsonObject out{{"id", doc->docID()},
                        {"displayName", doc->displayName()},
                        {"width", bounds.width},
                        {"height", bounds.height},
                        {"depth", static_cast<int>(doc->depth())},
                        {"planes", static_cast<int>(QVDocGetImagePlanes(doc->nativeDoc()))},
                        {"target", doc->indexOfLayerWithID(doc->targetLayer())},
                        {"status", status},
                        {"layers", layers}};
  const QByteArray text = QJsonDocument(out).toJson(QJsonDocument::Compact);
  std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), stdout);
  std::fputc('\n', stdout);
  return 0;
}

}  // namespace hmdoc
