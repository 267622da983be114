// Resource files for the widget tests: pictures drawn here, packed with rcc
// into binary resource files exactly like the program's own set and its
// optional libraries.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QMap>
#include <QString>
#include <QTemporaryDir>

namespace resourcetest {

// A QApplication on the offscreen platform, made once for the test binary.
void EnsureApp();

// Packs named pictures (PNG, or JPEG for names starting with "Fon") and raw
// data into a binary resource file; false when rcc failed.
bool Pack(const QString& file, const QMap<QString, QImage>& pictures,
          const QMap<QString, QByteArray>& data = {});

// The fill colour of card number 1..52 in the test pictures.
QColor FaceColour(int cardNumber);
inline const QColor BackColour{20, 40, 160};
inline const QColor NarrowBackColour{160, 40, 20};
inline const QColor BackgroundColour{0, 100, 0};

// The program's own pictures as the game screen needs them.
QMap<QString, QImage> BuiltinPictures();
// A card library holding styles with the given codes (faces, suits, backs).
QMap<QString, QImage> CardLibraryPictures(const QStringList& styleCodes, bool withNarrowBacks);

// One folder per test binary holding the packed files; the built-in set is
// registered once.
struct Resources {
    QTemporaryDir dir;
    QString libraryDir;
    static Resources& Get();
};

}  // namespace resourcetest
