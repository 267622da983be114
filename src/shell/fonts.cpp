#include "shell/fonts.h"

#include <QFont>

namespace shell {

QStringList FontStandIns(const QString& family) {
    static const QStringList cjk = {"DejaVu Sans", "WenQuanYi Micro Hei"};
    if (family == "Comic Sans MS") {
        return QStringList{"Comic Neue"} + cjk;
    }
    if (family == "FixedSys") {
        return {"Terminus", "DejaVu Sans Mono", "WenQuanYi Micro Hei Mono"};
    }
    if (family == "Courier New") {
        return {"Liberation Mono", "DejaVu Sans Mono", "WenQuanYi Micro Hei Mono"};
    }
    if (family == "MS Sans Serif" || family == "Arial" || family == "Tahoma") {
        return QStringList{"Liberation Sans"} + cjk;
    }
    if (family == "Times New Roman") {
        return {"Liberation Serif", "DejaVu Serif", "WenQuanYi Micro Hei"};
    }
    return {};
}

void InstallFontSubstitutions() {
    for (const char* family : {"Comic Sans MS", "FixedSys", "Courier New", "MS Sans Serif", "Arial", "Tahoma",
                               "Times New Roman"}) {
        QFont::removeSubstitutions(family);
        QFont::insertSubstitutions(family, FontStandIns(family));
    }
}

}  // namespace shell
