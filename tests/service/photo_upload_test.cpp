// Photo uploads over FTP: only the player who logged in over HTTP from the
// same address may upload a photo under that nick, only a JPEG of a sane
// size, and it is put up only when that player's own session saves the
// personal page; nothing can be deleted, renamed or listed. The upload
// server ends with the service, also when the service is killed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <thread>

#include "online/service_records.h"
#include "online/service_requests.h"
#include "service_harness.h"

namespace {

using namespace servicecodec;

const std::string Jpeg = "\xFF\xD8\xFF\xE0 a small picture \xFF\xD9";

class PhotoUploadTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(service_.Running()) << service_.Error();
        ASSERT_GT(service_.FtpPort(), 0);
    }

    void Account(const std::string& nick, const std::string& from) {
        TQulUser u;
        u.Nick = nick;
        u.Pw = "secret1";
        u.City = "Paris";
        u.Country1 = "France";
        u.Country2 = "1-015";
        u.Sex = 'F';
        u.EMail = nick + "@mail.org";
        u.DateR = "01.02.2024";
        ASSERT_EQ(CreateAccountResult(service_.Post("/acc.php", CreateAccountRequest(u).Body, from).Body), 0);
        sessions_[nick] = service_.Login(nick, "secret1", from);
        ASSERT_FALSE(sessions_[nick].empty());
    }

    // A personal page save for `nick` from `from` with the session of `as`;
    // whether it was accepted.
    bool SavePage(const std::string& nick, const std::string& from, const std::string& as) {
        TInfo14 page;
        page.Name1 = nick;
        return HasMarker(service_.Post("/acc.php", SaveInfoRequest(nick, page).Body, from, sessions_[as]).Body,
                         "ok");
    }

    // Runs FTP commands from `from`; true when every one succeeded.
    bool Ftp(const std::string& from, const std::string& commands, const std::string& content = {}) {
        const std::string local = service_.DataDir() + "/local.bin";
        std::ofstream(local, std::ios::binary) << content;
        const std::string script =
            "import ftplib,sys\n"
            "f=ftplib.FTP(source_address=('" + from + "',0))\n"
            "f.connect('127.0.0.1'," + std::to_string(service_.FtpPort()) + ",timeout=5)\n"
            "f.login('morvane','morvane'); f.set_pasv(True)\n"
            "try:\n"
            "    " + commands + "\n"
            "except ftplib.all_errors as e:\n"
            "    print(e); sys.exit(1)\n"
            "f.quit()\n";
        const std::string path = service_.DataDir() + "/ftp.py";
        std::ofstream(path) << script;
        return std::system(("/usr/bin/python3 " + path + " >/dev/null").c_str()) == 0;
    }
    bool Upload(const std::string& from, const std::string& name, const std::string& content) {
        return Ftp(from, "f.storbinary('STOR " + name + "', open('" + service_.DataDir() +
                             "/local.bin','rb'))",
                   content);
    }
    std::string Photo(const std::string& nick) {
        const auto answer = service_.Get("/photos/" + nick + ".jpg");
        return answer.Status == 200 ? answer.Body : "(none)";
    }

    harness::ServiceProcess service_;
    std::map<std::string, std::string> sessions_;
};

TEST_F(PhotoUploadTest, OnlyTheLoggedInPlayerStoresTheirPhoto) {
    Account("ann", "127.0.0.1");
    Account("bob", "127.0.0.2");
    EXPECT_TRUE(Upload("127.0.0.2", "bob.jpg", Jpeg));
    // Uploaded is not yet put up: that takes bob's own page save.
    EXPECT_EQ(Photo("bob"), "(none)");
    EXPECT_TRUE(SavePage("bob", "127.0.0.2", "bob"));
    EXPECT_EQ(Photo("bob"), Jpeg);
    struct Case {
        const char* what;
        const char* from;
        const char* name;
        std::string content;
    };
    const Case refused[] = {
        {"another address replaces bob's photo", "127.0.0.1", "bob.jpg", Jpeg + "forged"},
        {"a nick with no login", "127.0.0.1", "cid.jpg", Jpeg},
        {"HTML as a photo", "127.0.0.2", "bob.jpg", "<html><script>alert(1)</script></html>"},
        {"a photo of a megabyte", "127.0.0.2", "bob.jpg",
         "\xFF\xD8\xFF\xE0" + std::string(1 << 20, 'x') + "\xFF\xD9"},
        {"into another folder", "127.0.0.2", "../bob.jpg", Jpeg},
        {"not a .jpg name", "127.0.0.2", "bob.html", Jpeg},
    };
    for (const Case& c : refused) {
        Upload(c.from, c.name, c.content);
        SavePage("bob", "127.0.0.2", "bob");
        EXPECT_EQ(Photo("bob"), Jpeg) << c.what;
    }
    EXPECT_EQ(Photo("cid"), "(none)");
    EXPECT_FALSE(Ftp("127.0.0.1", "f.delete('bob.jpg')"));
    EXPECT_FALSE(Ftp("127.0.0.2", "f.rename('bob.jpg','x.jpg')"));
    EXPECT_FALSE(Ftp("127.0.0.1", "f.nlst()"));
    EXPECT_EQ(Photo("bob"), Jpeg);
    // A forged replacement: bob's new photo waits, and ann's session saving
    // bob's page (from either address) is refused and puts up nothing.
    EXPECT_TRUE(Upload("127.0.0.2", "bob.jpg", Jpeg + "\xFF\xD9"));
    EXPECT_FALSE(SavePage("bob", "127.0.0.1", "ann"));
    EXPECT_FALSE(SavePage("bob", "127.0.0.2", "ann"));
    EXPECT_FALSE(SavePage("bob", "127.0.0.2", "nobody"));
    EXPECT_EQ(Photo("bob"), Jpeg);
    // bob's session from another address saves the page but does not put
    // up a photo uploaded from elsewhere.
    EXPECT_TRUE(SavePage("bob", "127.0.0.1", "bob"));
    EXPECT_EQ(Photo("bob"), Jpeg);
    // The owner puts it up.
    EXPECT_TRUE(SavePage("bob", "127.0.0.2", "bob"));
    EXPECT_EQ(Photo("bob"), Jpeg + "\xFF\xD9");
}

TEST_F(PhotoUploadTest, TheUploadServerEndsWithAKilledService) {
    harness::TcpClient before(service_.FtpPort());
    ASSERT_TRUE(before.Connected());
    before.Close();
    service_.Kill();
    bool gone = false;
    for (int i = 0; i < 50 && !gone; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        harness::TcpClient probe(service_.FtpPort());
        gone = !probe.Connected();
    }
    EXPECT_TRUE(gone);
}

}  // namespace
