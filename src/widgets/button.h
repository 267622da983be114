// The program's push button: a pill drawn from three small red pictures
// (left cap, right cap, middle), recoloured into one of eight schemes and
// optionally lightened, in three native heights, in an old and a new look.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPushButton>
#include <QString>

#include <functional>

namespace widgets {

enum class TColorSB { DRed, DGreen, DBlue, DNavy, DYellow, DViolet, DOrang, DCards };
enum class THeightSB { D30, D45, D60 };

// One pixel of the red artwork in a scheme, then lightened by `kLight`
// percent towards white. The new look changes (and lightens) only pixels
// near pure red.
QRgb RecolourPixel(QRgb pixel, TColorSB scheme, bool nata, int kLight);
// The single colours of the old-look middle lines: the same rules without
// the nearness test.
QRgb RecolourLineColour(QRgb colour, TColorSB scheme, int kLight);
QImage RecolourPicture(const QImage& picture, TColorSB scheme, bool nata, int kLight);
// The font made smaller, step by step, until the caption fits `room` pixels.
QFont FittedFont(const QFont& font, const QString& caption, int room);
// A premultiplied picture turned to a light grey of the same shape, for a
// button that cannot be pressed.
void GreyOut(QImage& picture);
// Bilinear resampling of a picture to tw x th, each target pixel sampling
// the source at x (sw - 1) / tw; pictures or targets under 2 x 2 come back
// unchanged.
QImage SmoothResample(const QImage& picture, int tw, int th);
// Colour of line y of the old-look middle at native height 30, 45 or 60.
QRgb MiddleLineColour(int height, int y);
QColor FocusOutlineColour(TColorSB scheme);
QColor FocusDotColour(TColorSB scheme);
// Cap width for a button height: 8, 13 or 17 scaled from 30, 45 or 60.
int CapWidth(int height);

class TQulCardsButton : public QPushButton {
    Q_OBJECT
public:
    enum class GlyphLayout { Left, Right, Bottom };
    using TDrawButtonEvent = std::function<void(TQulCardsButton* control, const QRect& rect, bool pressed)>;

    explicit TQulCardsButton(QWidget* parent = nullptr);
    TQulCardsButton(const QString& caption, QWidget* parent = nullptr);

    TColorSB ColorSB() const { return FColorSB; }
    void SetColorSB(TColorSB scheme);
    int KLightSB() const { return FKLightSB; }
    void SetKLightSB(int percent);
    THeightSB HeightSB() const { return FHeightSB; }
    void SetHeightSB(THeightSB height);
    QColor ColorMouse() const { return FColorMouse; }
    void SetColorMouse(QColor colour) { FColorMouse = colour; update(); }
    bool LightFont() const { return FLightFont; }
    void SetLightFont(bool on) { FLightFont = on; update(); }
    bool GrayDis() const { return FGrayDis; }
    void SetGrayDis(bool on) { FGrayDis = on; update(); }
    bool Kontur() const { return FKontur; }
    void SetKontur(bool on) { FKontur = on; update(); }
    bool Smooth() const { return FSmooth; }
    void SetSmooth(bool on) { FSmooth = on; update(); }
    bool Nata() const { return FNata; }
    void SetNata(bool on) { FNata = on; update(); }
    QColor FontColour() const { return fontColour_; }
    void SetFontColour(QColor colour) { fontColour_ = colour; update(); }
    // -1 centres the caption; anything else sets it left, after the glyph.
    int Margin() const { return margin_; }
    void SetMargin(int margin) { margin_ = margin; update(); }
    GlyphLayout Layout() const { return layout_; }
    void SetLayout(GlyphLayout layout) { layout_ = layout; update(); }
    bool MouseInPos() const { return FMouseInPos; }
    // Called after the button has been drawn.
    TDrawButtonEvent OnDrawButton;

    // Where the cap pictures are read (":" is the program's own set).
    static void SetPictureRoot(const QString& root);

    // The whole button as it is drawn, on a copy of what lies behind it.
    void DrawButton(QPainter& target, bool pressed, bool focusMark);

signals:
    void MouseEnter();
    void MouseLeave();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool IsFocused = false;
    QColor FColorMouse{0, 0, 0};
    bool FLightFont = false;
    TColorSB FColorSB = TColorSB::DRed;
    int FKLightSB = 0;
    THeightSB FHeightSB = THeightSB::D30;
    bool FGrayDis = false;
    bool FMouseInPos = false;
    bool FKontur = true;
    bool FSmooth = true;
    bool FNata = false;
    QColor fontColour_{0, 0, 0};
    int margin_ = -1;
    GlyphLayout layout_ = GlyphLayout::Left;
};

}  // namespace widgets
