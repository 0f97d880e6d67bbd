// The edit module's personas by personality id: the maker the edit controller asks for each
// personality it sets up, registered at start-up.
#pragma once

#include <QString>

class PCPersona;

namespace PCPersonas {

// The persona of a personality id, with a reference; null for an id without one.
PCPersona* make(const QString& personalityID);
// Makes the edit controllers' personas from now on (the program's start, the tests' hook).
void registerMaker();

}  // namespace PCPersonas
