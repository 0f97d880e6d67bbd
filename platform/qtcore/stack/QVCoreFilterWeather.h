// The weather filter "QVCoreFilterWeather" of a weather bundle: the precipitation picture of the
// textures' weather category it lays over the photo, and where its fog lies.
#pragma once

#include <QString>

#include <memory>

class QVCoreStackItem;
struct QVStackTexture;

class QVCoreFilterWeather {
 public:
  static constexpr const char* kFilterID = "QVCoreFilterWeather";
  // The texture collection's category that holds the precipitation pictures ("Weather"); their
  // names begin with "Weather " ("Weather Rain"), which the pane's list leaves out.
  static QString categoryName();
  static constexpr const char* kNamePrefix = "Weather ";
  // The picture the item lays over the photo ("WeatherTextureName" in the weather category of the
  // program's textures); null (one log line) as QVCoreFilterTexturizer::loadPicture.
  static std::shared_ptr<const QVStackTexture> loadPrecipitation(const QVCoreStackItem* item);
};
