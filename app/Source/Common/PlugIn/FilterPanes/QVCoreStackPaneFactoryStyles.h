// The program's own styles of the filter panes: a resource listing, per bundle kind, each style's
// name, fixed uuid and the parameters it sets, read into the preset service as factory styles.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class QVNDPresetWrapper;

class QVCoreStackPaneFactoryStyles {
 public:
  // The program's resource of styles.
  static const char* const kResource;  // ":/PaneStyles/PaneStyles.json"

  // Puts the program's styles into the preset service (read from the resource once per process;
  // given again only when the service lost them); the panes call it before they list their styles.
  static void ensureLoaded();
  // The listing's styles, made but not yet given to the service (one reference each, the caller's).
  static QList<QVNDPresetWrapper*> make(const QByteArray& json, int* outError = nullptr);

  // Reads a listing (the resource's JSON text) into the preset service: each style becomes a
  // factory style of its kind's style category, its data the settings of a fresh bundle of the kind
  // with the listed parameters set. A style naming a kind, an item or a parameter the model does not
  // know, a value the parameter refuses, or lacking a name or uuid is left out with one log line.
  // Answers the number of styles added; 1005 in *outError for text that does not parse as a listing.
  static int load(const QByteArray& json, int* outError = nullptr);

 private:
  static int add(const QList<QVNDPresetWrapper*>& styles);
};
