// The tests of the effect panes whose bundle holds one filter per kind with a type list (blur,
// sharpening): a document with its effects group, one bundle of the kind and its pane, bound and
// shown, and what the pane shows once the queued show of a reload has come.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QStringList>

#include <initializer_list>

#include "KTZUndoStack.h"
#include "PCStackCtrlr.h"
#include "PaneTestSupport.h"
#include "QVCoreStackBundleInfo.h"
#include "QVCoreStackPaneCtrlr.h"
#include "QVCoreStackPaneRegistrations.h"
#include "QVCoreStackGroup.h"
#include "QVNDService.h"
#include "QVNDServiceParams.h"
#include "QVQtCF.h"
#include "QVCoreStatics.h"
#include "ZarvoPanes.h"
#include "WidgetTestSupport.h"

namespace panetest {

class KindPaneTest : public ::testing::Test {
 protected:
  void TearDown() override {
    pane = QVRef<QVCoreStackPane>();
    QVNDService::shutdown();
    QVNDService::sharedInstance()->resetForTesting();
  }
  // The styles' service, the document (`photo` when given, else one without pixels), a bundle of
  // `kind` in its effects group and `made` bound to it and shown; answers the bundle.
  QVCoreStackBundle* Open(const char* kind, QVCoreStackPane* made, QVRef<PCStackDocCtrlr> photo = {}) {
    QVNDService::sharedInstance()->resetForTesting();
    QVRef<QVNDServiceParams> params(new QVNDServiceParams());
    params->fDatastoreLocation =
        QVQtPath(QString::fromStdString(widgettest::HomePath()) + QStringLiteral("/NDService"));
    EXPECT_EQ(QVNDService::sharedInstance()->initialize(params.get()), 0);
    doc = photo ? std::move(photo) : MakeDoc();
    stack = doc->targetStackCtrlr();
    EXPECT_EQ(stack->makeEffectsGroup(effects), 0);
    QVCoreStackBundle* bundle = nullptr;
    EXPECT_EQ(stack->createBundleInstance(kind, bundle), 0);
    if (!bundle) return nullptr;
    EXPECT_EQ(stack->insertBundleAtIndex(effects, bundle, -1), 0);
    bundle->Release();
    pane = QVRef<QVCoreStackPane>(made);
    const QVCoreStackBundleInfo info = PCStackCtrlr::bundleInfoWithClassIDStatic("effects", kind);
    _QVCoreStackPaneParams p;
    p.bundle = bundle;
    p.stackCtrlr = stack;
    p.undoStack = &undo;
    p.moduleCtrlr = module;
    p.styleCategoryID = info.styleCategoryID;
    p.styleCategoryName = info.styleCategoryName;
    EXPECT_EQ(pane->initialize(p), 0);
    pane->show();
    QApplication::processEvents();
    return bundle;
  }
  QComboBox* typeList() const { return pane->findChild<QComboBox*>(QStringLiteral("typeComboBox")); }
  // The type the list shows once the queued show event of a reload has come.
  int shownType() const {
    QApplication::processEvents();
    return typeList()->currentIndex();
  }
  // The type list's entries.
  QStringList typeTexts() const {
    QStringList texts;
    for (int i = 0; i < typeList()->count(); ++i) texts << typeList()->itemText(i);
    return texts;
  }
  // The names of the bundle's kinds whose filter is switched on, joined by commas.
  template <class Bundle>
  static QString switchedOn(const Bundle* bundle, const char* const* names, int kinds) {
    QStringList on;
    for (int kind = 0; kind < kinds; ++kind)
      if (bundle->isFilterEnabled(kind)) on << QString::fromLatin1(names[kind]);
    return on.join(QLatin1Char(','));
  }
  // The class of the pane the effects column makes for the bundle (empty when it makes none).
  QString columnPaneClass(QVCoreStackBundle* bundle) {
    QVRef<QVCoreStackPaneCtrlr> ctrlr(new QVCoreStackPaneCtrlr());
    ZarvoPanes column;
    ctrlr->mStackCtrlr = stack;
    ctrlr->mUndoStack = &undo;
    ctrlr->mGroupID = PCModel::groupClassID(PCModel::kGroupEffects);
    ctrlr->mPanes = &column;
    QVCoreStackPaneRegistrations::registerPanes(ctrlr.get(), QVCoreStackPaneRegistrations::kEffects);
    ctrlr->syncWithStack();
    const QVCoreStackPane* made = ctrlr->paneForBundle(bundle);
    const QString name = made ? QString::fromLatin1(made->metaObject()->className()) : QString();
    ctrlr->destroyPanels();
    return name;
  }
  // Which of the named widgets are shown, in the order given, once that event has come.
  QString shown(std::initializer_list<const char*> names) const {
    QApplication::processEvents();
    QStringList on;
    for (const char* name : names)
      if (QWidget* w = pane->findChild<QWidget*>(QString::fromLatin1(name)); w && w->isVisible())
        on << QString::fromLatin1(name);
    return on.join(QLatin1Char(' '));
  }

  QVRef<PCStackDocCtrlr> doc;
  PCStackCtrlr* stack = nullptr;
  QVCoreStackGroup* effects = nullptr;
  KTZUndoStack undo;
  // The edit module the pane's tool sessions run on (none unless a test gives one).
  IQVModuleCtrlr* module = nullptr;
  QVRef<QVCoreStackPane> pane;
};

}  // namespace panetest
