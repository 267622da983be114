// Named pictures of the program and of the optional resource libraries.
// The program's own set lives at the resource root (":/Ch02"); a library is
// a binary resource file that is registered under its own file name only
// while pictures are copied out of it, then unregistered again.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace widgets {

// Registers a binary resource file as the program's own set (the build
// writes it beside the executable); false when the file cannot be read.
// Not needed when the set is compiled into the program.
bool RegisterBuiltinResources(const QString& rccFile);

// Where libraries are looked for, best first: the data folder, then its
// parent (the folder shared by the maker's games).
QStringList DefaultLibraryDirs();

// An open resource library. Closing happens when the object goes away, so a
// library is never left open after its pictures have been copied.
class ResourceLibrary {
public:
    // nullopt when no folder of `dirs` holds a readable library `fileName`.
    static std::optional<ResourceLibrary> Open(const QString& fileName, const QStringList& dirs);

    ResourceLibrary(ResourceLibrary&& other) noexcept;
    ResourceLibrary& operator=(ResourceLibrary&& other) noexcept;
    ResourceLibrary(const ResourceLibrary&) = delete;
    ~ResourceLibrary();

    // The resource root that the library's names live under (":/QulCards06A.dll").
    QString Root() const { return ":" + root_; }
    const QString& Path() const { return path_; }

private:
    ResourceLibrary(QString path, QString root) : path_(std::move(path)), root_(std::move(root)) {}
    QString path_;
    QString root_;
};

// A picture by resource name from a root (":" for the program's own set);
// a null image when there is no such picture or it cannot be decoded.
QImage LoadPicture(const QString& root, const QString& name);
// Raw bytes of a resource (sounds), empty when missing.
QByteArray LoadData(const QString& root, const QString& name);

// The attention notice shown for a missing library: the text is the notice
// word followed by a space and the file name.
using NoticeHook = std::function<void(const QString& text)>;

}  // namespace widgets
