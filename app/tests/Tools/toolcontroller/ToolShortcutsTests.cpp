// The keyboard shortcuts know the tool well's buttons: the brushes, masks, crop, retouch tools,
// pan and zoom, transform and text once their groups are made (not liquify's or super select's),
// and none of them once the tool controller is gone.
#include <gtest/gtest.h>

#include <QPointer>
#include <QWidget>

#include "LayerOpsSupport.h"
#include "PCController.h"
#include "PCToolController.h"
#include "QVShortcutManager.h"
#include "ZarvoToolButton.h"

namespace {

TEST(ToolShortcuts, TheWellsButtonsAreTheShortcutsToolsWhileTheControllerLives) {
  layeropssupport::EditOverOneLayer edit;
  edit.start(QStringLiteral("Base"));
  if (::testing::Test::HasFatalFailure()) return;
  PCToolController* tools = edit.controller->pcToolController();
  QVShortcutManager* shortcuts = QVShortcutManager::instance();
  using G = PCToolController::ToolGroup;
  QList<QPointer<ZarvoToolButton>> known, unknown;
  for (const G group : {G::kCrop, G::kTransform, G::kText, G::kSuper, G::kLocal, G::kFaces, G::kMask, G::kRefine,
                        G::kRetouch, G::kLiquify, G::kView}) {
    for (const auto& pair : *tools->toolGroup(group)) {
      if (!pair.first) continue;
      const QString code = pair.first->objectName();
      const bool listed = code != QLatin1String("PTlq") && code != QLatin1String("P2ss");
      (listed ? known : unknown).append(pair.first);
      EXPECT_EQ(shortcuts->isRegistered(pair.first), listed) << code.toStdString();
    }
  }
  EXPECT_GE(known.size(), 18);
  EXPECT_EQ(unknown.size(), 6);  // five liquify buttons and super select
  // The host's wells keep the buttons they took after the controller goes.
  QWidget well;
  for (const QPointer<ZarvoToolButton>& button : known) button->setParent(&well);
  edit.stop();
  edit.controller = QVRef<PCController>();
  int kept = 0;
  for (const QPointer<ZarvoToolButton>& button : known) {
    ASSERT_FALSE(button.isNull());
    ++kept;
    EXPECT_FALSE(shortcuts->isRegistered(button.data())) << button->objectName().toStdString();
  }
  EXPECT_EQ(kept, known.size());
}

}  // namespace
