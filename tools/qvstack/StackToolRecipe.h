// The develop settings of qvstack's options as a render recipe: the source opened once, the
// keys given in model units, the white balance, crop, output size, profile and depth.
#pragma once

#include <QJsonObject>
#include <QString>

#include "QVStackRecipe.h"
#include "StackToolArgs.h"

namespace qvstack {

// Opens the photo for the develop (nothing decoded yet). 0 or the code; error says why.
int OpenSource(const QString& path, QVRef<QVStackSource>& source, QString& error);
// The recipe of the options over the source; false with error set for a value that is refused.
bool FillRecipe(const Args& args, const QVRef<QVStackSource>& source, QVStackRecipe& recipe, QString& error);
// Sets one key in model units; false for a key no rendered item holds or a value that is not a number.
bool SetKey(QVStackRecipe& recipe, const QString& key, const QString& value, QString& error);
// The rendered keys that differ from their defaults, for the JSON report.
QJsonObject RecipeSummary(const QVStackRecipe& recipe);

}  // namespace qvstack
