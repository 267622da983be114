/*
 * Turns a service address into a printable base64 line and back. EncipherAddress XORs the bytes
 * with the key stream and then base64-encodes them, and DecipherAddress undoes both steps and then
 * demands printable ASCII. XOR with the same stream undoes itself, so ApplyKeyStream serves both
 * directions.
 */
#include "settings/service_address.h"

#include <algorithm>
#include <cstdint>

namespace settings {

namespace {

constexpr std::string_view Alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string ApplyKeyStream(std::string_view bytes) {
    // The state restarts on every call, so the n-th byte of any text always meets the same key
    // byte and the output has the input's length.
    std::uint32_t state = 0x4D52564Eu;
    std::string out(bytes);
    for (char& c : out) {
        state = state * 1664525u + 1013904223u;
        c = static_cast<char>(static_cast<unsigned char>(c) ^ (state >> 24));
    }
    return out;
}

std::string Base64Encode(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // A short last group of n bytes gives n+1 alphabet characters and '=' for the rest. For
        // example, one byte gives two characters and "==".
        const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t group = 0;
        for (std::size_t k = 0; k < 3; ++k) {
            group <<= 8;
            if (k < n) {
                group |= static_cast<unsigned char>(bytes[i + k]);
            }
        }
        for (std::size_t k = 0; k < 4; ++k) {
            out += k <= n ? Alphabet[(group >> (18 - 6 * k)) & 0x3F] : '=';
        }
    }
    return out;
}

std::optional<std::string> Base64Decode(std::string_view text) {
    // Only whole four-character groups are accepted. Empty text decodes to an empty string, which
    // DecipherAddress then rejects.
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    std::string out;
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        std::uint32_t group = 0;
        int padding = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const char c = text[i + k];
            group <<= 6;
            if (c == '=') {
                // Padding only at the end of the last group, at most two.
                if (!last || k < 2) {
                    return std::nullopt;
                }
                ++padding;
                continue;
            }
            // A character after '=' is rejected. For example, in "QQ=A" the '=' at position 2 is
            // allowed but the following 'A' fails.
            if (padding > 0) {
                return std::nullopt;
            }
            const auto pos = Alphabet.find(c);
            if (pos == std::string_view::npos) {
                return std::nullopt;
            }
            group |= static_cast<std::uint32_t>(pos);
        }
        // One '=' drops the group's last byte and two drop the last two.
        for (int k = 0; k < 3 - padding; ++k) {
            out += static_cast<char>((group >> (16 - 8 * k)) & 0xFF);
        }
    }
    return out;
}

}  // namespace

std::string EncipherAddress(std::string_view address) {
    return Base64Encode(ApplyKeyStream(address));
}

std::optional<std::string> DecipherAddress(std::string_view line) {
    auto bytes = Base64Decode(line);
    if (!bytes || bytes->empty()) {
        return std::nullopt;
    }
    std::string address = ApplyKeyStream(*bytes);
    for (const char c : address) {
        // Bytes from 0x80 up fail one of the two tests whether char is signed or not, so any
        // non-ASCII result is rejected.
        if (c < 0x20 || c > 0x7E) {
            return std::nullopt;
        }
    }
    return address;
}

}  // namespace settings
