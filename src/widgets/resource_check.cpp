/*
 * Walks a compiled Qt resource file from its root node and reports the first thing that could make
 * a reader go outside the bytes or unpack too much. The header and every node, name and data block
 * are bounds-checked through Reader, and packed entries are judged by the unpacked size they
 * declare. Folders are expanded through a stack of node indices, and each child index may be
 * claimed only once, so the walk ends even on a looping tree.
 */
#include "widgets/resource_check.h"

#include <array>
#include <optional>
#include <vector>

namespace widgets {

namespace {

// The layout of a compiled resource file: "qres", the format version, the
// offsets of the entry tree, of the data blocks and of the names, and from
// version 3 on a word of flags. Numbers are big-endian.
constexpr std::string_view Magic = "qres";
constexpr std::uint16_t DirectoryFlag = 0x02;
constexpr std::uint16_t ZlibFlag = 0x01;
constexpr std::uint16_t ZstdFlag = 0x04;

class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}

    // The test compares size with what remains after offset instead of adding the two, so a huge
    // offset cannot overflow it.
    bool Has(std::uint64_t offset, std::uint64_t size) const {
        return offset <= bytes_.size() && size <= bytes_.size() - offset;
    }
    std::uint32_t U32(std::uint64_t offset) const { return static_cast<std::uint32_t>(Number(offset, 4)); }
    std::uint16_t U16(std::uint64_t offset) const { return static_cast<std::uint16_t>(Number(offset, 2)); }
    // Byte and Number do no bounds checks of their own; every caller tests Has first.
    unsigned char Byte(std::uint64_t offset) const { return static_cast<unsigned char>(bytes_[offset]); }

private:
    std::uint64_t Number(std::uint64_t offset, int size) const {
        std::uint64_t value = 0;
        for (int i = 0; i < size; ++i) {
            value = value << 8 | static_cast<unsigned char>(bytes_[offset + static_cast<std::uint64_t>(i)]);
        }
        return value;
    }

    std::string_view bytes_;
};

// The size a zstd frame says it unpacks to, from its header (the frame's
// numbers are little-endian); nullopt when the header does not say.
std::optional<std::uint64_t> ZstdContentSize(const Reader& file, std::uint64_t at, std::uint64_t size) {
    if (size < 6 || file.U32(at) != 0x28B52FFD) {   // the magic 0xFD2FB528, read big-endian
        return std::nullopt;
    }
    const unsigned char descriptor = file.Byte(at + 4);
    // In the descriptor, the top two bits choose the size field, bit 5 marks a single segment and
    // the low two bits give the dictionary id length. With a single segment, a size flag of 0
    // still means one byte; without one, it means no size is given.
    const int sizeFlag = descriptor >> 6;
    const bool singleSegment = (descriptor & 0x20) != 0;
    const int dictionaryBytes = std::array<int, 4>{0, 1, 2, 4}[descriptor & 0x03];
    const int sizeBytes = std::array<int, 4>{singleSegment ? 1 : 0, 2, 4, 8}[sizeFlag];
    // The size field comes after the magic and the descriptor, then a window byte when the frame
    // is not single segment, then the dictionary id.
    const std::uint64_t field = at + 5 + (singleSegment ? 0 : 1) + static_cast<std::uint64_t>(dictionaryBytes);
    if (sizeBytes == 0 || field + static_cast<std::uint64_t>(sizeBytes) > at + size) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (int i = sizeBytes - 1; i >= 0; --i) {
        value = value << 8 | file.Byte(field + static_cast<std::uint64_t>(i));
    }
    // Two-byte sizes are stored less 256. For example, descriptor 0x60 followed by the bytes 00 01
    // reads 256 and gives 512.
    return sizeBytes == 2 ? value + 256 : value;
}

}  // namespace

std::string ResourceFileProblem(std::string_view bytes) {
    const Reader file(bytes);
    if (!file.Has(0, 20) || bytes.substr(0, 4) != Magic) {
        return "not a resource file";
    }
    const std::uint32_t version = file.U32(4);
    if (version < 1 || version > 3) {
        return "unknown resource format " + std::to_string(version);
    }
    const std::uint64_t tree = file.U32(8);
    const std::uint64_t data = file.U32(12);
    const std::uint64_t names = file.U32(16);
    // Version 3 headers also carry the flags word, so they need 24 bytes.
    if (version >= 3 && !file.Has(0, 24)) {
        return "the header is cut short";
    }
    const std::uint64_t nodeSize = version >= 2 ? 22 : 14;

    const auto nodeAt = [&](std::uint64_t index) { return tree + index * nodeSize; };
    // A name lies inside the file and is one path element: not empty, not
    // "." or "..", at most MaxNameLength characters, no "/" and no NUL.
    const auto nameFits = [&](std::uint32_t offset) {
        const std::uint64_t at = names + offset;
        if (!file.Has(at, 6)) {
            return false;
        }
        // A name starts with a 16-bit length, and its 16-bit big-endian characters begin 6 bytes
        // in.
        const std::uint16_t length = file.U16(at);
        if (length == 0 || length > MaxNameLength || !file.Has(at + 6, 2ull * length)) {
            return false;
        }
        int dots = 0;
        for (std::uint16_t i = 0; i < length; ++i) {
            const std::uint16_t c = file.U16(at + 6 + 2ull * i);
            if (c == '/' || c == 0) {
                return false;
            }
            dots += c == '.';
        }
        // Only all-dot names of length 1 or 2 are refused, so "..." passes.
        return !(dots == length && length <= 2);
    };

    // Directories to visit, by node index; every node is looked at once.
    std::vector<std::uint32_t> pending{0};
    std::vector<bool> seen;
    std::uint64_t visited = 0;
    while (!pending.empty()) {
        const std::uint32_t index = pending.back();
        pending.pop_back();
        const std::uint64_t at = nodeAt(index);
        if (!file.Has(at, nodeSize)) {
            return "an entry lies outside the file";
        }
        const std::uint16_t flags = file.U16(at + 4);
        // The root's name is never read. Every other node's name was already checked when its
        // folder was expanded, and is checked again here.
        if (index != 0 && !nameFits(file.U32(at))) {
            return "a name lies outside the file or is no file name";
        }
        if (index == 0 && (flags & DirectoryFlag) == 0) {
            return "the root is not a folder";
        }
        if ((flags & DirectoryFlag) == 0) {
            // A file node keeps its data offset, relative to the data area, at byte 10; the block
            // begins with its 4-byte stored size.
            const std::uint64_t block = data + file.U32(at + 10);
            if (!file.Has(block, 4)) {
                return "a data block lies outside the file";
            }
            const std::uint32_t size = file.U32(block);
            if (!file.Has(block + 4, size)) {
                return "a data block runs past the end of the file";
            }
            // Only the directory bit is masked out, so any combination of packing bits, such as
            // zlib with zstd, counts as unknown.
            const std::uint16_t packing = flags & static_cast<std::uint16_t>(~DirectoryFlag);
            if (packing == ZlibFlag) {
                // A zlib block begins with its 4-byte unpacked size, so a block of fewer than 4
                // bytes cannot state one.
                if (size < 4 || file.U32(block + 4) > MaxUnpackedEntryBytes) {
                    return "a packed entry unpacks to too much";
                }
            } else if (packing == ZstdFlag) {
                const auto unpacked = ZstdContentSize(file, block + 4, size);
                if (!unpacked) {
                    return "a packed entry does not say what it unpacks to";
                }
                if (*unpacked > MaxUnpackedEntryBytes) {
                    return "a packed entry unpacks to too much";
                }
            } else if (packing != 0) {
                return "an entry packed in an unknown way";
            }
            continue;
        }
        const std::uint32_t count = file.U32(at + 6);
        const std::uint64_t first = file.U32(at + 10);
        // Counting children across all folders caps the total work at MaxLibraryEntries, however
        // the tree is built.
        visited += count;
        if (visited > MaxLibraryEntries || !file.Has(nodeAt(first), count * nodeSize)) {
            return "a folder's entries lie outside the file";
        }
        if (seen.size() < first + count) {
            seen.resize(first + count, false);
        }
        for (std::uint64_t child = first; child < first + count; ++child) {
            // Index 0 is the root, and a second claim on any index means a shared or looping tree;
            // both are refused before the child is pushed.
            if (child == 0 || seen[child]) {
                return "an entry belongs to two folders";
            }
            seen[child] = true;
            if (!nameFits(file.U32(nodeAt(child)))) {
                return "a name lies outside the file or is no file name";
            }
            pending.push_back(static_cast<std::uint32_t>(child));
        }
    }
    return {};
}

}  // namespace widgets
