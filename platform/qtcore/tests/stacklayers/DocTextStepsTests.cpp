// The text areas' undo steps on a document: each change one step with its history text, undo
// and redo bringing back the areas and their HTML, a change already made not applied twice; the
// areas kept in the document's archive.
#include <gtest/gtest.h>

#include <CoreFoundation/CoreFoundation.h>
#include <QJsonDocument>
#include <QUndoStack>
#include <utility>
#include <vector>

#include "PCStackArchive.h"
#include "PCStackCmdTextAreas.h"
#include "PCStackDocCtrlr.h"
#include "StackLayersTestSupport.h"
#include "model/QVStackDictionary.h"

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

TEST(DocTextSteps, AreasGoWithTheArchiveAndRecordsThatDoNotReadAreLeftOut) {
  QVDocRef file = stacklayerstest::MakeFileDoc({{1, 1, 1, 0x6e6f726d, 255, true}});
  QVRef<PCStackDocCtrlr> doc = stacklayerstest::ModelOf(file);
  std::vector<QVCoreStackSettingsForTextElement> areas{Step("a", "ABC", 0.1f), Step("b", "DE", 0.5f)};
  areas[1].setBackgroundFill(true);
  areas[1].setStackingNumber(1);
  doc->setTextSettings(areas);
  CFDataRef archive = nullptr;
  ASSERT_EQ(doc->createArchive(archive), 0);
  doc->setTextSettings({});
  ASSERT_EQ(doc->loadArchive(archive, false), 0);
  CFRelease(archive);
  EXPECT_EQ(doc->textSettings(), areas);
  // A copy of the document (what a save writes from) holds them too.
  QVCoreStackDocCtrlr* copy = nullptr;
  ASSERT_EQ(doc->createCopy(false, &copy), 0);
  EXPECT_EQ(copy->textSettings(), areas);
  copy->Release();

  // An archive without areas leaves none.
  doc->setTextSettings({});
  ASSERT_EQ(doc->createArchive(archive), 0);
  doc->setTextSettings(areas);
  ASSERT_EQ(doc->loadArchive(archive, false), 0);
  CFRelease(archive);
  EXPECT_TRUE(doc->textSettings().empty());

  // A record of no text area among good ones, and areas that are no array.
  ASSERT_EQ(doc->createArchive(archive), 0);
  CFDictionaryRef root = nullptr;
  ASSERT_EQ(PCStackArchive::read(archive, root), 0);
  CFRelease(archive);
  CFMutableDictionaryRef edited = CFDictionaryCreateMutableCopy(nullptr, 0, root);
  CFRelease(root);
  const QString good = QString::fromUtf8(QJsonDocument(areas[0].toJson()).toJson(QJsonDocument::Compact));
  for (const auto& [stored, count] : std::vector<std::pair<QString, size_t>>{{"[{\"id\":3}," + good + "]", 1},
                                                                            {"{\"id\":\"a\"}", 0}}) {
    QVStackDictionary::setString(edited, CFSTR("textAreas"), stored);
    ASSERT_EQ(PCStackArchive::write(edited, archive), 0);
    ASSERT_EQ(doc->loadArchive(archive, false), 0);
    CFRelease(archive);
    ASSERT_EQ(doc->textSettings().size(), count) << stored.toStdString();
  }
  EXPECT_EQ(doc->textSettings().size(), 0u);
  CFRelease(edited);
  doc = QVRef<PCStackDocCtrlr>();
  QVDocRelease(file);
}
