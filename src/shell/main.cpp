// The game: one window, started from its data folder with its own pictures.
#include <QApplication>
#include <QDir>

#include "shell/main_window.h"
#include "shell/fonts.h"
#include "widgets/cursors.h"
#include "widgets/resources.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    shell::InstallFontSubstitutions();
    widgets::RegisterBuiltinResources(QDir(QCoreApplication::applicationDirPath()).filePath("morvane-builtin.rcc"));
    widgets::StartCursorAnimation();
    shell::TForm1 form;
    form.show();
    const int code = app.exec();
    return form.Stopped ? 1 : code;
}
