// The develop renderer (being built: renders nothing yet).
#include "QVStackRenderer.h"

#include <atomic>

#include "QVCoreImage.h"

struct QVStackRenderer::State {
  std::atomic<uint64_t> newest{0};
};

QVStackRenderer::QVStackRenderer() : fState(std::make_unique<State>()) {}

QVStackRenderer::~QVStackRenderer() = default;

int QVStackRenderer::render(const QVStackRecipe& recipe, const QVStackRenderOptions&, QVCoreImage*& out,
                            QVStackRenderReport*) {
  out = nullptr;
  if (int err = recipe.validate()) return err;
  return kQVResultUnsupported;
}

int QVStackRenderer::renderDoc(const QVStackRecipe& recipe, const QVStackRenderOptions&, QVDocRef& outDoc,
                               QVStackRenderReport*) {
  outDoc = nullptr;
  if (int err = recipe.validate()) return err;
  return kQVResultUnsupported;
}

void QVStackRenderer::request(const QVStackRecipe& recipe, const QVStackRenderOptions&, Delivery delivery) {
  fState->newest.store(recipe.generation);
  if (delivery) delivery(kQVResultUnsupported, nullptr, recipe.generation, QVStackRenderReport{});
}

void QVStackRenderer::cancelRequests() {}

uint64_t QVStackRenderer::newestGeneration() const { return fState->newest.load(); }
