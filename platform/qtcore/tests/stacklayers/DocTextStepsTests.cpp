// The text areas' undo steps on a document: each change one step with its history text, undo
// and redo bringing back the areas and their HTML, a change already made not applied twice.
#include <gtest/gtest.h>

#include <QUndoStack>
#include <vector>

#include "PCStackCmdTextAreas.h"
#include "PCStackDocCtrlr.h"
#include "StackLayersTestSupport.h"

namespace {

QVCoreStackSettingsForTextElement Step(const QString& id, const QString& word, float x) {
  QVCoreStackSettingsForTextElement e;
  e.setUniqueTextAreaId(id);
  e.setHtml("<p>" + word + "</p>");
  e.setoRelativeRectAt100({x, 0.1f, 0.3f, 0.3f});
  return e;
}

}  // namespace

TEST(DocTextSteps, EachChangeIsOneStepThatUndoAndRedoBringBack) {
  QVDocRef file = stacklayerstest::MakeFileDoc({{1, 1, 1, 0x6e6f726d, 255, true}});
  QVRef<PCStackDocCtrlr> doc = stacklayerstest::ModelOf(file);
  using C = PCStackCmdTextAreas::Change;
  const std::vector<std::pair<C, std::vector<QVCoreStackSettingsForTextElement>>> steps = {
      {C::kAdded, {Step("a", "ABC", 0.1f)}},
      {C::kEdited, {Step("a", "ABCD", 0.1f)}},
      {C::kMoved, {Step("a", "ABCD", 0.4f)}},
      {C::kDuplicated, {Step("a", "ABCD", 0.4f), Step("b", "ABCD", 0.5f)}},
      {C::kDeleted, {Step("b", "ABCD", 0.5f)}},
  };
  const char* texts[] = {"Text Added", "Text Edited", "Text Move", "Text Duplicated", "Text Deleted"};
  QUndoStack undo;
  std::vector<std::vector<QVCoreStackSettingsForTextElement>> states{{}};
  for (size_t i = 0; i < steps.size(); ++i) {
    undo.push(new PCStackCmdTextAreas(doc.get(), steps[i].first, steps[i].second));
    EXPECT_EQ(undo.text(int(i)), texts[i]);
    EXPECT_EQ(doc->textSettings(), steps[i].second);
    states.push_back(steps[i].second);
  }
  EXPECT_EQ(undo.count(), int(steps.size()));
  for (size_t i = steps.size(); i > 0; --i) {
    undo.undo();
    EXPECT_EQ(doc->textSettings(), states[i - 1]) << "undo of " << texts[i - 1];
  }
  EXPECT_TRUE(doc->textSettings().empty());
  for (size_t i = 0; i < steps.size(); ++i) {
    undo.redo();
    EXPECT_EQ(doc->textSettings(), states[i + 1]) << "redo of " << texts[i];
  }
  EXPECT_TRUE(doc->textSettings().back().html().contains("ABCD"));

  // A change already made: the push leaves the document as it is (the areas set since stay).
  auto* made = new PCStackCmdTextAreas(doc.get(), C::kEdited, {Step("b", "XY", 0.5f)});
  made->setSkipFirstRedo(true);
  undo.push(made);
  EXPECT_EQ(doc->textSettings(), states.back());
  undo.undo();
  EXPECT_EQ(doc->textSettings(), states.back());
  undo.redo();
  EXPECT_TRUE(doc->textSettings().front().html().contains("XY"));
  doc = QVRef<PCStackDocCtrlr>();
  QVDocRelease(file);
}
