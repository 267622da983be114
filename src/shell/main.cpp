// The game: one window, started from its data folder with its own pictures.
#include <QApplication>
#include <QDir>

#include "shell/Qul__Form1.h"
#include "shell/fonts.h"
#include "table/cursors.h"
#include "table/resources.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    shell::InstallFontSubstitutions();
    table::RegisterBuiltinResources(QDir(QCoreApplication::applicationDirPath()).filePath("morvane-builtin.rcc"));
    table::StartCursorAnimation();
    shell::TForm1 form;
    form.show();
    const int code = app.exec();
    return form.Stopped ? 1 : code;
}
