// The resize module's Algorithm pane: the enlargement method (our own two edge-preserving
// methods first, the fractal engine "Orbanel", Bicubic) and the sliders of the method chosen.
#pragma once

#include <functional>

#include <QHash>

#include "GDResizeTypes.h"
#include "GDStackPane.h"
#include "QVResizeAIBlitter.h"

class GDBundleDocumentSize;
class GDStackBundleDocumentSize;
class QVCoreStackCmdBundleChange;
class QWidget;
class ZarvoComboBox;
class ZarvoHSliderEditWidget;

class GDPaneAlgorithm : public GDStackPane {
  Q_OBJECT

 public:
  // The settings key of the method last chosen, the default of new photos.
  static constexpr const char* kDefaultAlgorithmKey = "ResizeAlgorithmDefaultAlgorithmKey";

  explicit GDPaneAlgorithm(QWidget* parent = nullptr);
  ~GDPaneAlgorithm() override;

  // The method last chosen (255, the first of our methods, when none was).
  static ResizeAlgorithm defaultAlgorithm();
  // The bundles' default and the stored setting.
  static void setDefaultAlgorithm(ResizeAlgorithm algorithm);
  // "Resize AI 2023 (Standard)" and its kin.
  static QString createUiResizeMethodName(QVResizeAIBlitter::EResizeMethod method);

  int reload() override;
  void shutdown() override;
  bool containsBundle(QVCoreStackBundle* bundle) override;
  bool hasDeleteButton() const override { return false; }

  // The combo's index to the method (255 for an index not listed) and back (0 for none).
  ResizeAlgorithm indexToAlgorithm(int index) const;
  int algorithmToIndex(ResizeAlgorithm algorithm) const;
  void updateUI();

  ZarvoComboBox* methodCombo() const { return fCombo; }
  ZarvoHSliderEditWidget* textureSlider() const { return fTexture; }
  ZarvoHSliderEditWidget* thresholdSlider() const { return fThreshold; }
  ZarvoHSliderEditWidget* smoothnessSlider() const { return fSmoothness; }
  ZarvoHSliderEditWidget* aiSmoothnessSlider() const { return fAISmoothness; }
  QWidget* fractalGroup() const { return fFractal; }
  QWidget* aiGroup() const { return fAI; }

 public slots:
  void onAlgorithmChosen(int index);
  void onTextureChanged(int value);
  void onThresholdChanged(int value);
  void onSmoothnessChanged(int value);
  // A drag of our methods' smoothness: live while it moves, one step when it is let go.
  void onAISmoothnessChanging(int value);
  void onAISmoothnessChanged(int value);
  // The header's reset: the method and its values at their defaults, one step.
  void onResetClicked() override;

 private:
  void fillMethods();
  // One step over the document-size bundle: the settings before, the change, after.
  void change(const QString& text, const std::function<void(GDBundleDocumentSize&)>& edit);
  void bind(QVCoreStackBundle* bound, bool first) override;

  GDStackBundleDocumentSize* fParent = nullptr;
  QHash<int, ResizeAlgorithm> fMap;
  QVCoreStackCmdBundleChange* fPending = nullptr;  // the drag under way, owned until pushed
  ZarvoComboBox* fCombo = nullptr;
  QWidget* fFractal = nullptr;
  QWidget* fAI = nullptr;
  ZarvoHSliderEditWidget* fTexture = nullptr;
  ZarvoHSliderEditWidget* fThreshold = nullptr;
  ZarvoHSliderEditWidget* fSmoothness = nullptr;
  ZarvoHSliderEditWidget* fAISmoothness = nullptr;
};
