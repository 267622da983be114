#include "gen/builtin.h"

#include "gen/flags.h"

#include <QGuiApplication>

// Makes the program's own resources (cards, table and menu pictures, buttons,
// captions, flags, sounds, melody, cursors) into one resource folder.
int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    assetgen::GeneratorArgs args;
    if (!assetgen::ParseArgs(argc, argv, args)) return 2;
    assetgen::ResourceSet set(args.outDir, args.sheetDir, "builtin");
    assetgen::MakeBuiltinCards(set);
    assetgen::MakeTablePictures(set);
    assetgen::MakeMenuPictures(set);
    assetgen::MakeButtonsAndCaptions(set);
    assetgen::MakeFlags(set, args.sourceDir.isEmpty() ? assetgen::DefaultFlagDir() : args.sourceDir);
    assetgen::MakeSounds(set);
    assetgen::MakeCursors(set);
    return set.Finish() ? 0 : 1;
}
