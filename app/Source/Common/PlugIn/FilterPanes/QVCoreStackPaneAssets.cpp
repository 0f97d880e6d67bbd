// The filter pane's asset side: control tables made from a template for the filter class the
// pane is built for.
#include "QVCoreStackPane.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

void QVCoreStackPane::createControlInfo(bool useFirst, const char* jsonText, const QString& firstClassID,
                                        const QString& secondClassID, QJsonDocument& outDoc) {
  static const QString kPlaceholder = QStringLiteral("QVCoreFilter_NeedToSet");
  QJsonParseError error{};
  const QJsonDocument parsed = QJsonDocument::fromJson(QByteArray(jsonText ? jsonText : ""), &error);
  QJsonArray table;
  if (error.error == QJsonParseError::NoError && parsed.isArray()) {
    for (QJsonValue value : parsed.array()) {
      if (value.isObject()) {
        QJsonObject entry = value.toObject();
        if (entry.value(QStringLiteral("stack_item")).toString() == kPlaceholder)
          entry.insert(QStringLiteral("stack_item"), useFirst ? firstClassID : secondClassID);
        value = entry;
      }
      table.append(value);
    }
  }
  outDoc.setArray(table);
}
