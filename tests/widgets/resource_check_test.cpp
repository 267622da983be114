// Picture libraries are downloaded files mapped into memory: a damaged or
// hostile one is refused before the resource system reads it.
#include "widgets/resource_check.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <string>

#include "support/test_resources.h"
#include "widgets/resources.h"

namespace {

// Reads four bytes at the given offset as a big-endian number, the byte order of the header and
// tree. The caller must keep at + 4 within the string.
std::uint32_t Get32(const std::string& b, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(b[at + i]);
    return v;
}

// Writes v big-endian over the four bytes at the given offset, filling from the last byte while
// shifting v right.
void Put32(std::string& b, std::size_t at, std::uint32_t v) {
    for (int i = 3; i >= 0; --i, v >>= 8) b[at + static_cast<std::size_t>(i)] = static_cast<char>(v & 0xFF);
}

// Big-endian 16-bit write, used for node flags and for the length and characters of a UTF-16 name.
void Put16(std::string& b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<char>(v >> 8);
    b[at + 1] = static_cast<char>(v & 0xFF);
}

// A small library as rcc packs it: a folder "Pics" with two pictures and a
// sound beside it.
std::string PackedLibrary(const QString& path) {
    resourcetest::EnsureApp();
    QImage red(8, 8, QImage::Format_RGB32);
    red.fill(Qt::red);
    QImage blue(4, 4, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    EXPECT_TRUE(resourcetest::Pack(path, {{"Pics/Red", red}, {"Pics/Blue", blue}}, {{"Ding", QByteArray(300, 'x')}}));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll().toStdString();
}

// Node k of the entry tree (format 2 and 3: 22 bytes a node).
std::size_t Node(const std::string& b, std::uint32_t k) {
    // The header word at offset 8 is where the tree starts, and node 0 is the root.
    return Get32(b, 8) + 22u * k;
}

// The first node below the root that is a file.
std::uint32_t FirstFile(const std::string& b) {
    // Bit 0x02 of the flag byte at node offset 5 marks a folder. The loop has no bound, so the
    // tree must hold at least one file, as the one PackedLibrary writes does.
    for (std::uint32_t k = 1;; ++k) {
        if ((static_cast<unsigned char>(b[Node(b, k) + 5]) & 0x02) == 0) return k;
    }
}

TEST(ResourceCheck, PackedFilesPassAndDamagedOnesAreRefusedWithTheReason) {
    QTemporaryDir dir;
    const std::string good = PackedLibrary(dir.filePath("good.dll"));
    ASSERT_GT(good.size(), 100u);
    ASSERT_EQ(Get32(good, 4), 3u) << "rcc writes format 3";
    EXPECT_EQ(widgets::ResourceFileProblem(good), "");

    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
        const char* problem;
    };
    // In a node, offset 0 is the name offset, 4 the 16-bit flags, 6 a folder's child count, and 10
    // its first child or a file's data offset. Header words 12 and 16 locate the data and name
    // areas. The reasons are compared as exact text.
    const Case cases[] = {
        {"another file", [](std::string& b) { b[0] = 'Q'; }, "not a resource file"},
        {"an unknown format", [](std::string& b) { Put32(b, 4, 9); }, "unknown resource format 9"},
        {"cut after the header", [](std::string& b) { b.resize(21); }, "the header is cut short"},
        {"a tree beyond the end", [](std::string& b) { Put32(b, 8, 0x7FFFFFF0); }, "an entry lies outside the file"},
        {"the root a file", [](std::string& b) { b[Node(b, 0) + 5] = 0; }, "the root is not a folder"},
        {"the root's children beyond the end",
         [](std::string& b) { Put32(b, Node(b, 0) + 10, 0x00FFFFFF); }, "a folder's entries lie outside the file"},
        {"billions of children", [](std::string& b) { Put32(b, Node(b, 0) + 6, 0xFFFFFFFF); },
         "a folder's entries lie outside the file"},
        {"the root among its own children", [](std::string& b) { Put32(b, Node(b, 0) + 10, 0); },
         "an entry belongs to two folders"},
        {"a name beyond the end", [](std::string& b) { Put32(b, Node(b, 1), 0x00FFFFFF); },
         "a name lies outside the file or is no file name"},
        {"a name \"..\"",
         [](std::string& b) {
             // A name holds a 16-bit length and a 4-byte hash, then UTF-16 characters, so +6 is
             // the first character. Here the name becomes two dots.
             const std::size_t name = Get32(b, 16) + Get32(b, Node(b, 1));
             Put16(b, name, 2);
             Put16(b, name + 6, '.');
             Put16(b, name + 8, '.');
         },
         "a name lies outside the file or is no file name"},
        {"a name with a slash",
         [](std::string& b) { Put16(b, Get32(b, 16) + Get32(b, Node(b, 1)) + 6, '/'); },
         "a name lies outside the file or is no file name"},
        {"a data block beyond the end", [](std::string& b) { Put32(b, Node(b, FirstFile(b)) + 10, 0x00FFFFFF); },
         "a data block lies outside the file"},
        {"a data block longer than the file",
         [](std::string& b) { Put32(b, Get32(b, 12) + Get32(b, Node(b, FirstFile(b)) + 10), 0x00FFFFFF); },
         "a data block runs past the end of the file"},
        {"a zlib entry unpacking to 4 GB",
         [](std::string& b) {
             // Flag 0x01 marks zlib packing, and the word after the data block's length gives the
             // unpacked size, set here to nearly 4 GB.
             const std::size_t node = Node(b, FirstFile(b));
             Put16(b, node + 4, 0x01);
             Put32(b, Get32(b, 12) + Get32(b, node + 10) + 4, 0xFFFFFFF0);
         },
         "a packed entry unpacks to too much"},
        {"a zstd entry that does not say its size",
         [](std::string& b) { Put16(b, Node(b, FirstFile(b)) + 4, 0x04); },
         "a packed entry does not say what it unpacks to"},
        {"an unknown packing", [](std::string& b) { Put16(b, Node(b, FirstFile(b)) + 4, 0x08); },
         "an entry packed in an unknown way"},
    };
    for (const Case& c : cases) {
        std::string damaged = good;
        c.damage(damaged);
        EXPECT_EQ(widgets::ResourceFileProblem(damaged), c.problem) << c.what;
    }
    // Every cut of the file is refused, none read past its end.
    for (std::size_t size = 0; size < good.size(); size += 7) {
        EXPECT_NE(widgets::ResourceFileProblem(good.substr(0, size)), "") << size;
    }
}

TEST(ResourceCheck, ADamagedLibraryIsNotOpenedAndAGoodOneIs) {
    QTemporaryDir dir;
    const std::string good = PackedLibrary(dir.filePath("QulCGraph1.dll"));
    {
        // The block ends the library's lifetime before the same file is truncated and rewritten
        // below.
        const auto library = widgets::ResourceLibrary::Open("QulCGraph1.dll", {dir.path()});
        ASSERT_TRUE(library);
        EXPECT_EQ(widgets::LoadPicture(library->Root(), "Pics/Red").width(), 8);
        EXPECT_EQ(widgets::LoadData(library->Root(), "Ding").size(), 300);
    }
    std::string damaged = good;
    // The root's first-child offset is sent past the end, the same damage as in the table above,
    // so Open must refuse the file.
    Put32(damaged, Node(damaged, 0) + 10, 0x00FFFFFF);
    QFile file(dir.filePath("QulCGraph1.dll"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(damaged.data(), static_cast<qint64>(damaged.size()));
    file.close();
    EXPECT_FALSE(widgets::ResourceLibrary::Open("QulCGraph1.dll", {dir.path()}));
}

}  // namespace
