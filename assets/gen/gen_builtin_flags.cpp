#include "gen/builtin.h"

#include "gen/flags.h"

#include <QPainter>

namespace assetgen {

void MakeFlags(ResourceSet& set, const QString& flagDir) {
    // Each continent list is one strip, picture i at x = i x width (entry 0 is "Unknown"):
    // 14 x 12 for the lists with text beside the flag, 16 x 11 for the record tables.
    for (const ContinentFlags& list : ContinentFlagLists()) {
        for (const QSize size : {QSize(14, 12), QSize(16, 11)}) {
            QImage strip(size.width() * list.codes.size(), size.height(), QImage::Format_RGB32);
            QPainter p(&strip);
            for (int i = 0; i < list.codes.size(); ++i)
                p.drawImage(i * size.width(), 0, RenderFlag(flagDir, list.codes[i] == "-" ? QString() : list.codes[i], size.width(), size.height(), true));
            p.end();
            const QString name = QString(list.listName) + (size.width() == 16 ? "16" : "");
            set.AddPng(name, strip, "flag lists");
        }
    }
    const char* const languageFlags[10][2] = {{"Eng", "gb"}, {"Rus", "ru"}, {"Deu", "de"}, {"Fra", "fr"}, {"Spa", "es"},
                                              {"Chi", "cn"}, {"Ita", "it"}, {"Cze", "cz"}, {"Jap", "jp"}, {"Kor", "kr"}};
    for (const auto& f : languageFlags)
        set.AddPng(QString("FlagO") + f[0], RenderFlag(flagDir, f[1], 100, 68, true), "language flags");
}

}  // namespace assetgen
