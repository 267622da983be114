#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QString>

namespace assetgen {

// Suits in the game's numbering order: hearts, diamonds, clubs, spades.
enum Suit { Hearts = 0, Diamonds = 1, Clubs = 2, Spades = 3 };

// Suit outline centred on the origin, fitting a 1 x 1 box.
const QPainterPath& SuitPath(int suit);

// Outline of a text, its bounding box moved to the origin.
QPainterPath TextPath(const QString& text, const QFont& font);

// Fills a path scaled to fit box (keeping its proportions unless stretch).
void FillFitted(QPainter& p, const QPainterPath& path, const QRectF& box, const QBrush& brush,
                const QPen& pen = Qt::NoPen, bool stretch = false);

// Text centred in box, shrunk to fit, optionally with an outline and a drop shadow.
void DrawFittedText(QPainter& p, const QRectF& box, const QString& text, const QFont& font, const QBrush& fill,
                    const QColor& outline = Qt::transparent, qreal outlineWidth = 0,
                    const QColor& shadow = Qt::transparent, bool stretch = false);

QImage NewImage(int w, int h, const QColor& fill = Qt::transparent);
QFont MakeFont(const QString& family, int pixelSize, bool bold = false, bool italic = false);

// Shiny rounded "glass" panel used by plates, frames and icons.
void DrawGlassPanel(QPainter& p, const QRectF& r, qreal radius, const QColor& base, const QColor& edge);

// A soft vertical gradient from top to bottom colour.
QLinearGradient VerticalGradient(const QRectF& r, const QColor& top, const QColor& bottom);

QColor Mix(const QColor& a, const QColor& b, qreal t);

}  // namespace assetgen
