/*
 * Finds, checks and registers Qt resource files, and reads pictures and bytes out of the
 * registered tree. Each file is mapped and run through ResourceFileProblem before QResource sees
 * it. A ResourceLibrary object owns one registration and undoes it when destroyed or overwritten
 * by a move.
 */
#include "widgets/resources.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QResource>

#include "paths/paths.h"
#include "widgets/resource_check.h"

namespace widgets {

namespace {

// Whether the resource file at `path` may be opened; a damaged one is
// reported and treated as missing.
bool TrustedResourceFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    const qint64 size = file.size();
    // An empty file is not mapped and counts as untrusted. The mapping is released before
    // registration, which reads the file again on its own.
    const uchar* mapped = size > 0 ? file.map(0, size) : nullptr;
    if (mapped == nullptr) {
        return false;
    }
    const std::string problem =
        ResourceFileProblem(std::string_view(reinterpret_cast<const char*>(mapped), static_cast<std::size_t>(size)));
    file.unmap(const_cast<uchar*>(mapped));
    if (!problem.empty()) {
        qWarning("%s: %s", qPrintable(path), problem.c_str());
        return false;
    }
    return true;
}

}  // namespace

bool RegisterBuiltinResources(const QString& rccFile) {
    // Evaluation stops at the first false, so a file that is unreadable or fails the check is
    // never registered.
    return QFileInfo(rccFile).isReadable() && TrustedResourceFile(rccFile) && QResource::registerResource(rccFile);
}

QStringList DefaultLibraryDirs() {
    return {QString::fromStdString(paths::DataDir().string()),
            QString::fromStdString(paths::ParentDir().string())};
}

std::optional<ResourceLibrary> ResourceLibrary::Open(const QString& fileName,
                                                     const QStringList& dirs) {
    // Folders are tried in order. If a file in one folder fails the check or registration, the
    // copy in the next folder can still be used.
    for (const QString& dir : dirs) {
        const QString path = QDir(dir).filePath(fileName);
        if (!QFileInfo(path).isFile()) {
            continue;
        }
        const QString root = "/" + fileName;
        if (TrustedResourceFile(path) && QResource::registerResource(path, root)) {
            return ResourceLibrary(path, root);
        }
    }
    return std::nullopt;
}

ResourceLibrary::ResourceLibrary(ResourceLibrary&& other) noexcept
    : path_(std::move(other.path_)), root_(std::move(other.root_)) {
    // Clearing the moved-from path leaves exactly one object that will unregister.
    other.path_.clear();
}

ResourceLibrary& ResourceLibrary::operator=(ResourceLibrary&& other) noexcept {
    if (this != &other) {
        // The current registration is dropped before the other's is taken, so it is not left
        // registered.
        if (!path_.isEmpty()) {
            QResource::unregisterResource(path_, root_);
        }
        path_ = std::move(other.path_);
        root_ = std::move(other.root_);
        other.path_.clear();
    }
    return *this;
}

ResourceLibrary::~ResourceLibrary() {
    if (!path_.isEmpty()) {
        QResource::unregisterResource(path_, root_);
    }
}

QImage LoadPicture(const QString& root, const QString& name) {
    QImage image(root + "/" + name);
    if (image.isNull()) {
        return {};
    }
    // Every picture comes out as premultiplied ARGB32, the form GreyOut expects.
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QByteArray LoadData(const QString& root, const QString& name) {
    QFile file(root + "/" + name);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll();
}

}  // namespace widgets
