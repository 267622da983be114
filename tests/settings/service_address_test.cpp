#include "settings/service_address.h"

#include <gtest/gtest.h>

namespace {

TEST(ServiceAddress, EncipheredLinesReadBack) {
    std::string everyPrintable;
    for (char c = 0x20; c < 0x7F; ++c) {
        everyPrintable += c;
    }
    for (const std::string& address :
         {std::string("http://127.0.0.1:25661/"), std::string("h"), std::string("ab"),
          std::string("https://games.example.org:8443/morvane/"), everyPrintable}) {
        const std::string line = settings::EncipherAddress(address);
        EXPECT_EQ(line.size() % 4, 0u);
        EXPECT_EQ(line.find_first_of("\r\n "), std::string::npos);
        EXPECT_EQ(line.find(address), std::string::npos) << "stored in plain sight";
        EXPECT_EQ(settings::DecipherAddress(line), address);
    }
}

// The stored form is shared by settings files already written, the service
// and the online client: it must not drift.
TEST(ServiceAddress, StoredFormOfTheDefaultAddressIsFixed) {
    EXPECT_EQ(settings::EncipherAddress(settings::DefaultServiceAddress), "DbiMO8pQTyb/9xvBzOToZzDLrS3Rilg=");
}

TEST(ServiceAddress, MalformedLinesAreRefused) {
    const std::string good = settings::EncipherAddress("http://127.0.0.1:25661/");
    const std::string cases[] = {
        "",                                  // nothing
        good.substr(0, good.size() - 1),     // not whole groups of four
        "ab=c",                              // padding inside a group
        "a===",                              // too much padding
        "ab*d",                              // not in the alphabet
        settings::EncipherAddress("bad\x01" "address"),   // deciphers to a control byte
        settings::EncipherAddress("tab\tinside"),
    };
    for (const auto& line : cases) {
        EXPECT_FALSE(settings::DecipherAddress(line).has_value()) << line;
    }
}

}  // namespace
