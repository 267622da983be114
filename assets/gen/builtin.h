#pragma once

#include "gen/resource_set.h"

namespace assetgen {

// The parts of the program's own resource set, each adding its pictures,
// sounds and cursors under their resource names.
void MakeBuiltinCards(ResourceSet& set);
void MakeTablePictures(ResourceSet& set);
void MakeMenuPictures(ResourceSet& set);
void MakeButtonsAndCaptions(ResourceSet& set);
void MakeFlags(ResourceSet& set, const QString& flagDir);
void MakeSounds(ResourceSet& set);
void MakeCursors(ResourceSet& set);

}  // namespace assetgen
