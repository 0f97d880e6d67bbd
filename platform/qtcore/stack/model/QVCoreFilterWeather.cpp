// The weather filter's precipitation picture.
#include "QVCoreFilterWeather.h"

#include "QVCoreFilterTexturizer.h"
#include "QVCoreStackItem.h"
#include "QVQtCF.h"
#include "render/QVStackTexture.h"

QString QVCoreFilterWeather::categoryName() { return QStringLiteral("Weather"); }

std::shared_ptr<const QVStackTexture> QVCoreFilterWeather::loadPrecipitation(const QVCoreStackItem* item) {
  if (!item) return nullptr;
  const QString name = QVQtCF::toQString(item->paramCFString(CFSTR("WeatherTextureName")));
  // No name is no precipitation: the filter then lays only its fog.
  if (name.isEmpty()) return nullptr;
  return QVCoreFilterTexturizer::loadPicture(QVCoreFilterTexturizer::kTextures, categoryName(), name, false);
}
