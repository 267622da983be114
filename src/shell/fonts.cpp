#include "shell/fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>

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

QFont ScalableAt(const QFont& font, qreal devicePixelRatio) {
    if (devicePixelRatio == 1.0) {
        return font;
    }
    const QFontInfo shown(font);
    if (QFontDatabase::isSmoothlyScalable(shown.family(), shown.styleName())) {
        return font;
    }
    QStringList families = FontStandIns(font.family());
    families << "DejaVu Sans Mono";
    for (const QString& family : families) {
        if (QFontDatabase::hasFamily(family) && QFontDatabase::isSmoothlyScalable(family)) {
            QFont scalable = font;
            scalable.setFamilies({family});
            return scalable;
        }
    }
    return font;
}

}  // namespace shell
