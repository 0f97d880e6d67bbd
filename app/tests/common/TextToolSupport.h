// The text tool over a document of a 600 x 400 canvas shown at 100 % in a 600 x 400 preview, with
// the module's history: what the text tool's tests start from.
#pragma once

#include <gtest/gtest.h>

#include <QTextDocument>

#include <cmath>
#include <QTextCursor>

#include "HMTextToolCtrlr2.h"
#include "HMTextToolEdit.h"
#include "KTZUndoStack.h"
#include "PCStackDocCtrlr.h"
#include "QVCoreView.h"
#include "QVCoreViewController.h"
#include "ToolPreviewSupport.h"
#include "ZarvoToolOptionsBar.h"

namespace texttoolsupport {

// Boxes are kept as fractions in floats: equal within a thousandth of a pixel.
inline ::testing::AssertionResult Near(const QRectF& a, const QRectF& b) {
  const bool near = std::fabs(a.x() - b.x()) < 1e-3 && std::fabs(a.y() - b.y()) < 1e-3 &&
                    std::fabs(a.width() - b.width()) < 1e-3 && std::fabs(a.height() - b.height()) < 1e-3;
  if (near) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << a.x() << "," << a.y() << " " << a.width() << "x" << a.height() << " is not "
                                       << b.x() << "," << b.y() << " " << b.width() << "x" << b.height();
}
inline ::testing::AssertionResult Near(QPointF a, QPointF b) { return Near(QRectF(a, QSizeF()), QRectF(b, QSizeF())); }

class TextToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    doc = QVRef<PCStackDocCtrlr>(new PCStackDocCtrlr());
    doc->setCanvasRect100(_QVRectF{0, 0, 600, 400});
    ASSERT_TRUE(shown.ready);
    controller.setMagnification(1.0f);
    tool.attach(&controller);
    ASSERT_EQ(tool.begin(doc.get(), &history), 0);
  }
  void TearDown() override {
    tool.end();
    tool.attach(nullptr);
  }
  // A committed box with a word, its id.
  QString addBox(QPointF at, const QString& word) {
    tool.addTextAreaAt(at);
    EXPECT_EQ(tool.mode(), HMTextToolCtrlr2::kEdit);
    tool.editor()->insertPlainText(word);  // over the selected "Text"
    const QString id = tool.selectedId();
    tool.commitEditing();
    return id;
  }
  QString plain(const QString& id) const {
    for (const auto& area : doc->textSettings())
      if (area.uniqueTextAreaId() == id) {
        QTextDocument text;
        text.setHtml(area.html());
        return text.toPlainText();
      }
    return QString();
  }
  // A control of the tool's bar by its object name.
  template <class T>
  T* barControl(const char* name) const {
    T* found = tool.optionsBar()->findChild<T*>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  QVRef<PCStackDocCtrlr> doc;
  KTZUndoStack history;
  toolpreviewsupport::ToolPreview shown{600, 400};
  QVCoreView& view = shown.view;
  QVCoreViewController& controller = shown.controller;
  HMTextToolCtrlr2 tool;
};

}  // namespace texttoolsupport
