// The filter-pane tests' helpers and the demo's: a pane whose form is made from its own control
// table (each entry's "item_type" gives the widget kind, named by "widget" and "label"), over the
// stack model tests' documents of one empty layer.
#pragma once

#include <QByteArray>
#include <QComboBox>
#include <QFormLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "QVCoreStackPane.h"
#include "StackModelTestSupport.h"
#include "ZarvoCheckBox.h"
#include "ZarvoComboBox.h"
#include "ZarvoHSliderEditWidget.h"
#include "ZarvoLabel.h"
#include "ZarvoSteppedHSliderDoubleEditWidgetBase.h"
#include "ZarvoSteppedHSliderEditWidgetBase.h"

namespace panetest {

// Documents of one empty layer and keys as CF strings: the stack model tests' own.
using stackmodeltest::Key;
using stackmodeltest::MakeDoc;

// A pane whose form holds, for each entry of its table, a caption ("label", its text the entry's
// "text" or its key) and a control of the kind the entry names ("widget"). Entries naming widgets
// that are not to exist say "make": false, captions that are not to exist "make_label": false.
class TablePane : public QVCoreStackPane {
 public:
  explicit TablePane(QByteArray table) : fTable(std::move(table)) {
    auto* form = new QFormLayout(this);
    form->setContentsMargins(6, 2, 6, 2);
    for (const QJsonValue& value : QJsonDocument::fromJson(fTable).array()) {
      const QJsonObject entry = value.toObject();
      if (!entry.value("make").toBool(true)) continue;
      const QString type = entry.value("item_type").toString();
      QWidget* widget = nullptr;
      if (type == "sliderFloat" || type == "sliderInt") {
        auto* slider = new ZarvoHSliderEditWidget(this);
        slider->setRange(-100, 100);
        slider->setDecimals(entry.value("decimals").toInt(0));
        widget = slider;
      } else if (type == "sliderSteppedFloat") {
        widget = new ZarvoSteppedHSliderEditWidget(this);
      } else if (type == "sliderSteppedDouble") {
        widget = new ZarvoSteppedHSliderDoubleEditWidgetBase(this);
      } else if (type == "checkbox") {
        auto* box = new ZarvoCheckBox(this);
        box->setText(entry.value("text").toString());
        widget = box;
      } else if (type == "combo") {
        auto* combo = new ZarvoComboBox(this);
        for (const QJsonValue& item : entry.value("items").toArray()) combo->addItem(item.toString());
        widget = combo;
      } else {
        widget = new QWidget(this);
      }
      widget->setObjectName(entry.value("widget").toString());
      ZarvoLabel* label = nullptr;
      if (entry.contains("label") && entry.value("make_label").toBool(true)) {
        label = new ZarvoLabel(this);
        label->setObjectName(entry.value("label").toString());
        label->setText(entry.value("text").toString(entry.value("key").toString()));
      }
      form->addRow(label, widget);
    }
  }
  int initialize(_QVCoreStackPaneParams& params) override {
    int result = QVCoreStackPane::initialize(params);
    if (result == 0) result = initCtrls(bundle(), fTable.constData());
    if (result == 0) result = reload();
    initResult = result;
    return result;
  }
  int initResult = -1;

 private:
  QByteArray fTable;
};

}  // namespace panetest
