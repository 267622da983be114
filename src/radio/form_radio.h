// The radio dialog TFormRadio: a country filter and its stations, the big
// on/off button, "-" and "+" around the volume scale, the station's logo in
// its frame, and "Ok". It acts on the radio at once; closing keeps it all.
#pragma once

#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QLabel>

#include <functional>
#include <string>
#include <vector>

#include "media/radio.h"
#include "settings/settings.h"
#include "widgets/button.h"

namespace radio {

// The dialog design: 1..3 the gray ones, 4 the purple one.
int RadioDesign(const settings::TSettings& settings);

// A picture box of the dialog.
class TRadioPicture : public QWidget {
    Q_OBJECT
public:
    TRadioPicture(const QString& name, QWidget* parent);
    void SetPicture(const QImage& picture);
    const QImage& Picture() const { return picture_; }

signals:
    void Clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QImage picture_;
};

class TFormRadio : public QDialog {
    Q_OBJECT
public:
    // `clickBurst` runs before "Ok" closes when BurstOnButtons is on.
    TFormRadio(media::TRadioControl& radio, const settings::TSettings& settings, std::function<void()> clickBurst,
               QWidget* parent = nullptr);

    int Design() const { return design_; }
    QComboBox* ComboBox1() const { return comboBox1_; }
    QComboBox* ComboBox2() const { return comboBox2_; }
    TRadioPicture* Image0() const { return image0_; }
    TRadioPicture* Image1() const { return image1_; }
    TRadioPicture* Image2() const { return image2_; }
    TRadioPicture* Image3() const { return image3_; }
    widgets::TQulCardsButton* ButtonMinus() const { return buttonMinus_; }
    widgets::TQulCardsButton* ButtonPlus() const { return buttonPlus_; }
    widgets::TQulCardsButton* Button1() const { return button1_; }
    // The station identifiers, parallel to the station list.
    const std::vector<std::string>& StationIds() const { return ids_; }
    // The resource name last drawn in the volume box.
    const QString& VolumePicture() const { return volumePicture_; }

    // LoadStations(filter): false when the list cannot be read (the lists
    // stay as they are).
    bool LoadStations(int filter);
    void SelectStation();
    void ShowVolume();
    void ShowPower();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage LibraryPicture(const QString& name) const;
    QImage Background(const QRect& area) const;
    void DrawTitle();

    media::TRadioControl& radio_;
    const settings::TSettings& settings_;
    std::function<void()> clickBurst_;
    int design_ = 2;
    QImage designBackground_;
    TRadioPicture* image0_ = nullptr;
    TRadioPicture* image1_ = nullptr;
    TRadioPicture* image2_ = nullptr;
    TRadioPicture* image3_ = nullptr;
    QComboBox* comboBox1_ = nullptr;
    QComboBox* comboBox2_ = nullptr;
    widgets::TQulCardsButton* buttonMinus_ = nullptr;
    widgets::TQulCardsButton* buttonPlus_ = nullptr;
    widgets::TQulCardsButton* button1_ = nullptr;
    std::vector<std::string> ids_;
    QString volumePicture_;
};

}  // namespace radio
