#include "online/account_rules.h"

#include <gtest/gtest.h>

#include "online/service_account.h"
#include "settings/service_address.h"

namespace {

using namespace servicecodec;

TEST(AccountRules, FieldChecks) {
    struct Case {
        const char* text;
        int kind;
        int text_check;
        int passport_check;
    };
    const Case cases[] = {
        {"", NickText, 1, 1},
        {"A", NickText, 1, 1},                          // one character
        {"Abcdefghijkl", NickText, 3, 3},                // twelve
        {"Abcdefghijklm", NickText, 1, 1},               // thirteen
        {"\xC8\xE2\xE0\xED", NickText, 1, 2},            // Cyrillic nick: only the passport takes it
        {"Ann Lee", NickText, 1, 1},                     // a space is not in the set
        {"Mos-cow_(1)", CityText, 3, 3},
        {"\xCC\xEE\xF1\xEA\xE2\xE0", CityText, 2, 2},    // Cyrillic city: the yellow lamp
        {"\xA8\xEB\xEA\xE8", CityText, 2, 2},            // capital YO counts as Cyrillic
        {"abc", PasswordText, 1, 3},                      // three characters
        {"abcd", PasswordText, 3, 3},
        {"abcdefghijkl", PasswordText, 3, 3},
        {"abcdefghijklm", PasswordText, 1, 3},
        {"a@b.org", EMailText, 3, 3},
        {"@b.org", EMailText, 1, 3},                      // at sign first
        {"ab.org@", EMailText, 1, 3},                     // at sign last
        {"ab.org", EMailText, 1, 3},                      // none
        {"x", AnyText, 3, 3},                             // kind 0 takes one character
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextCheck(c.text, c.kind), c.text_check) << c.text << " kind " << c.kind;
        EXPECT_EQ(PassportCheck(c.text, c.kind), c.passport_check) << c.text << " kind " << c.kind;
    }
    EXPECT_TRUE(PassportCharAllowed('@'));
    EXPECT_TRUE(PassportCharAllowed(0xE0));
    EXPECT_FALSE(PassportCharAllowed(' '));
    EXPECT_FALSE(PassportCharAllowed('$'));
}

TEST(AccountRules, RatingOfANewAccountThroughOneRatedSession) {
    // The provisional save of the first session: two games counted, 100 points away.
    const double provisional = ProvisionalRating(2, 2, 0.0);
    EXPECT_NEAR(provisional, -49.9, 1e-9);
    // The final save after a session score of 30 gives the points back.
    EXPECT_NEAR(FinalRating(2, 30, provisional), 15.1, 1e-9);
    // A later session: 10 games at rating 3 before, score -12.
    const double later = ProvisionalRating(12, 2, 3.0);
    const double total = 10 * (3.0 - 0.5);
    EXPECT_NEAR(later, (total - 100) / 12 + 0.6, 1e-9);
    EXPECT_NEAR(FinalRating(12, -12, later), (total - 12) / 12 + 0.6, 1e-9);
}

TEST(AccountRules, RatingIsShownWithThreeDecimalsAndAComma) {
    EXPECT_EQ(FormatRating(7.25), "7,250");
    EXPECT_EQ(FormatRating(12.5), "12,500");
    EXPECT_EQ(FormatRating(3), "3,000");
    EXPECT_EQ(FormatRating(-49.9), "-49,900");
    EXPECT_EQ(FormatRating(0.0004), "0,000");
    EXPECT_EQ(FormatRating(-0.0004), "0,000");
    EXPECT_EQ(FormatRating(15.1), "15,100");
}

TEST(AccountRules, ConfigurationKeysAndAddresses) {
    EXPECT_EQ(ConfigValue("a StatPath=xyz#tail", "StatPath"), "xyz");
    EXPECT_EQ(ConfigValue("StatPath=xyz", "StatPath"), "xyz");   // runs to the end
    EXPECT_FALSE(ConfigValue("nothing here", "StatPath"));

    online::TServiceAddresses a = online::AddressesFor("http://127.0.0.1:9");
    EXPECT_EQ(a.Account, "http://127.0.0.1:9/acc.php");
    const std::string text = "conf\nAccPath=" + settings::EncipherAddress("http://10.0.0.2/a.php") +
                             "#\nStatPath=garbage!#\nWTGamesPatt=" + settings::EncipherAddress("ftp://x/") +
                             "#\nCTGamesPause=1#\n";
    online::ApplyRemoteConfig(text, a);
    EXPECT_EQ(a.Account, "http://10.0.0.2/a.php");
    EXPECT_EQ(a.Stats, "http://127.0.0.1:9/stat.php");            // does not decipher
    EXPECT_EQ(a.WorldRecords, "http://127.0.0.1:9/wtg.php");      // not a web address
    EXPECT_TRUE(a.WorldTopOpen);
    EXPECT_FALSE(a.ChatOpen);
    online::ApplyRemoteConfig("WTGamesPause=1#", a);
    EXPECT_FALSE(a.WorldTopOpen);
}

TEST(AccountRules, RememberedLoginNeverHoldsThePasswordInPlain) {
    const std::string text = UserFileText("Ann", "se#cret 1");
    EXPECT_EQ(text.find("se#cret"), std::string::npos);
    EXPECT_EQ(text.rfind("Qul User File\r\nAnn\r\n", 0), 0u);
    const auto login = ReadUserFileText(text);
    ASSERT_TRUE(login);
    EXPECT_EQ(login->Nick, "Ann");
    EXPECT_EQ(login->Pw, "se-cret-1");   // spaces, "#" and "$" become "-"
    EXPECT_FALSE(ReadUserFileText("Other File\nAnn\n" + ScramblePassword("x1234") + "\n"));
    EXPECT_FALSE(ReadUserFileText("Qul User File\nAnn\nnot base64!\n"));
    EXPECT_FALSE(ReadUserFileText(""));
}

}  // namespace
