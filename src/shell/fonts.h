// The window's font names are those of the original desktop ("Comic Sans MS",
// "FixedSys", "Courier New", "MS Sans Serif"); each resolves to an installed
// font with fallbacks that cover Cyrillic and CJK, so every language renders
// without boxes.
#pragma once

#include <QString>
#include <QStringList>

namespace shell {

// The installed families that stand in for a font name, best first.
QStringList FontStandIns(const QString& family);
// Registers the stand-ins with QFont::insertSubstitutions; once per run.
void InstallFontSubstitutions();
// The family itself at a device pixel ratio of 1; above it, a family that
// resolves to a bitmap face (FixedSys's Terminus has only a few pixel sizes,
// so a scaled screen got a tiny face with wide gaps) gives way to its first
// smoothly scalable stand-in.
QString ScalableFamily(const QString& family, qreal devicePixelRatio);

}  // namespace shell
