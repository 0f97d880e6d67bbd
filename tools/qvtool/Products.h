// Products by the name given on qvtool's command line, with messages that name what was not found.
#pragma once

#include <string>

#include "QVProduct.h"

namespace qvtool {

// The product of that name; null with error naming the product and the names there are.
QVProductRef FindProduct(const std::string& name, std::string& error);

// Where the product's port file lies ("" when the path cannot be made).
std::string PortFilePath(QVProductRef product);

}  // namespace qvtool
