#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QVector>

namespace assetgen {

// Table background of one texture (1..10: sun, felt, gradient, cloth, carpet,
// tree, casino, pattern, silk, ornament) in one colour.
QImage TableBackground(int w, int h, int texture, const QColor& colour, quint32 seed);

// Round glass icon with a symbol (a text glyph) in the middle.
QImage GlassIcon(int size, const QColor& colour, const QString& glyph, const QColor& glyphColour,
                 const QString& family = "DejaVu Sans");

// Golden title lettering on a transparent picture.
QImage TitleLettering(int w, int h, const QString& text, const QString& family, const QColor& top,
                      const QColor& bottom, const QColor& outline);

// Frames of small looping animations.
QVector<QImage> SpinningSuits(int w, int h, int frames, const QColor& glow);
QVector<QImage> FannedCards(int w, int h, int frames);
QVector<QImage> Siren(int w, int h, int frames, const QColor& colour);
QVector<QImage> Fireworks(int w, int h, int frames, const QColor& colour, quint32 seed);
QVector<QImage> BouncingBadge(int w, int h, int frames, const QColor& colour, const QString& text);

// Decorative band with rounded ends (dialog headings).
QImage Ribbon(int w, int h, const QColor& colour);

}  // namespace assetgen
