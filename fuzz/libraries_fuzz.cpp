// A picture library as it may arrive from the network or a damaged disk.
// The layout check must never read outside the bytes; whatever it lets
// through is opened as the game opens it, and every entry is read and
// decoded as a picture without a crash or an allocation beyond bounds.
#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QResource>
#include <QTemporaryDir>

#include <cstdint>
#include <string_view>

#include "check.h"
#include "widgets/resource_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (!widgets::ResourceFileProblem(bytes).empty()) {
        return 0;
    }
    static QTemporaryDir dir;
    const QString path = dir.filePath("QulCGraph1.dll");
    {
        QFile file(path);
        FUZZ_REQUIRE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    const QString root = "/fuzzed";
    if (!QResource::registerResource(path, root)) {
        return 0;
    }
    QImageReader::setAllocationLimit(64);
    int entries = 0;
    QDirIterator it(":" + root, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext() && entries < 200) {
        const QString name = it.next();
        ++entries;
        if (!it.fileInfo().isFile()) continue;
        QFile entry(name);
        if (entry.open(QIODevice::ReadOnly)) {
            FUZZ_REQUIRE(entry.readAll().size() <= static_cast<qsizetype>(widgets::MaxUnpackedEntryBytes));
        }
        QImage picture(name);
        (void)picture.isNull();
    }
    QResource::unregisterResource(path, root);
    return 0;
}
