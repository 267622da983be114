#pragma once

#include <QByteArray>
#include <QImage>
#include <QMap>
#include <QMutex>
#include <QString>
#include <QVector>

namespace assetgen {

// One resource file in the making: every named item is written into the work
// folder, listed in a .qrc under its bare name (no extension, so the game
// finds ":/Name" exactly as the resource names read), and pictures are also
// collected into contact sheets, one PNG per group.
class ResourceSet {
public:
    ResourceSet(QString workDir, QString sheetDir, QString setName);

    void AddPng(const QString& name, const QImage& image, const QString& group = {});
    void AddJpeg(const QString& name, const QImage& image, int quality, const QString& group = {});
    void AddGif(const QString& name, const QVector<QImage>& frames, int delayCs, const QString& group = {});
    void AddData(const QString& name, const QByteArray& data, const QString& extension);

    // Writes the .qrc and the contact sheets; false when a file could not be written.
    bool Finish();
    int Count() const { return static_cast<int>(files_.size()); }

private:
    void Store(const QString& name, const QByteArray& data, const QString& extension);
    void AddToSheet(const QString& group, const QString& name, const QImage& image);

    QString workDir_;
    QString sheetDir_;
    QString setName_;
    QMutex mutex_;
    QMap<QString, QString> files_;  // resource name -> file name inside workDir_
    QMap<QString, QVector<QPair<QString, QImage>>> sheets_;
    QStringList sheetOrder_;
    bool failed_ = false;
};

QByteArray EncodePng(const QImage& image);
QByteArray EncodeJpeg(const QImage& image, int quality);

// Animated GIF89a, looping forever; pixels with alpha below 128 become the
// transparent colour.
QByteArray EncodeGif(const QVector<QImage>& frames, int delayCs);

// 16-bit mono PCM WAV of samples in -1..1.
QByteArray EncodeWav(const QVector<float>& samples, int sampleRate);

// Common command line of the generators: --out <work folder> --sheets <folder>
// plus free arguments. Returns false (after printing usage) when incomplete.
struct GeneratorArgs {
    QString outDir;
    QString sheetDir;
    QString sourceDir;
    QStringList rest;
};
bool ParseArgs(int argc, char** argv, GeneratorArgs& args);

}  // namespace assetgen
