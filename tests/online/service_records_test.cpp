/*
 * Checks how the online service's text answers are decoded into records and how its requests are
 * encoded. Answers are framed by '$' markers, with list entries ended by '*'. Numbers with a
 * decimal comma are read as doubles. List readers return records in which every slot the answer
 * leaves out keeps its default. Failed reads also reset the record. Request builders are checked
 * for exact field names and field order.
 */
#include "online/service_records.h"
#include "online/service_requests.h"

#include <gtest/gtest.h>

namespace {

using namespace servicecodec;

TEST(ServiceRecords, LoginIsRefusedOnNoAnywhere) {
    TQulUser user;
    // The first answer, ending 0 0 0, is refused. The second is read by position: the third token
    // goes to Country2, the sex letter to Sex, and the last number 3 to R06.
    EXPECT_FALSE(ReadLoginAnswer("$Sonora Mexico 3-023 M a@b.c 01.01.2024 xxx xxx xxx 0 0 0$", user));
    ASSERT_TRUE(ReadLoginAnswer("$Paris France 1-015 F a@b.c 01.01.2024 xxx xxx xxx 1 2 3$", user));
    EXPECT_EQ(user.City, "Paris");
    EXPECT_EQ(user.Country2, "1-015");
    EXPECT_EQ(user.Sex, 'F');
    EXPECT_EQ(user.R06, 3);
}

TEST(ServiceRecords, GameRecordAndDefaults) {
    TQulGame game;
    // "-49,9" is read as -49.9. A refused answer resets the record, so PlayNow returns to 'N' and
    // Kon to 0.
    ASSERT_TRUE(ReadGameAnswer("$2 0 -49,9 0 0 0 0 #$", game));
    EXPECT_EQ(game.Kon, 2);
    EXPECT_DOUBLE_EQ(game.Rating, -49.9);
    EXPECT_EQ(game.R2, "#");
    EXPECT_FALSE(ReadGameAnswer("no", game));
    EXPECT_EQ(game.PlayNow, 'N');
    EXPECT_EQ(game.Kon, 0);
}

TEST(ServiceRecords, ListsFillInOrderAndKeepDefaults) {
    // Only two entries are given, yet index 9 exists with gid 61. Slots beyond the answer keep "#"
    // and "#*", and each one carries the passed gid.
    const auto world = ReadWorldAnswer("$1 5 120 Ann 1-001 Moscow M 5.7f # #*$2 6 100 Bob 1-002 Tirana M 5.7f # #*", 61);
    EXPECT_EQ(world[0].Place, 1);
    EXPECT_EQ(world[0].Score, 120);
    EXPECT_EQ(world[1].Nick, "Bob");
    EXPECT_EQ(world[2].Nick, "#");
    EXPECT_EQ(world[2].R10, "#*");
    EXPECT_EQ(world[9].GID, 61);
    // A single entry is given, so entry 1 keeps its default sex 'M'. "7,25" reads as 7.25.
    const auto top = ReadTop10Answer("$1 Ann Moscow Russia 1-001 F 7,25*");
    EXPECT_EQ(top[0].Country, "1-001");   // the fifth token is kept
    EXPECT_EQ(top[0].Sex, 'F');
    EXPECT_DOUBLE_EQ(top[0].Rating, 7.25);
    EXPECT_EQ(top[1].Sex, 'M');
}

TEST(ServiceRecords, TablesFillFromTheEnd) {
    const auto tables = ReadTablesAnswer(
        "$10 127.0.0.1 25672 X 0 X Ann 5 2 3 Russia Moscow M 1.2.3.4 X 0 0 0 X X X X X 0 0 0 X X X X*");
    EXPECT_EQ(tables[9].IP, "127.0.0.1");
    EXPECT_EQ(tables[9].Port, 25672);
    EXPECT_EQ(tables[9].Seats[0].Nick, "Ann");
    EXPECT_EQ(tables[9].Seats[0].Score, 5);
    EXPECT_EQ(tables[9].Seats[1].Nick, "X");
    EXPECT_EQ(tables[0].IP, "0.0.0.0");
    EXPECT_EQ(tables[0].Port, 0);
}

TEST(ServiceRecords, MarkerResults) {
    // The empty string gives 2 here. A lone "ok" gives 0 and "ok is" gives 1, while
    // SetClientResult maps "is" to 2 and "error" to 1.
    EXPECT_EQ(CreateAccountResult("ok"), 0);
    EXPECT_EQ(CreateAccountResult("ok is"), 1);
    EXPECT_EQ(CreateAccountResult(""), 2);
    EXPECT_EQ(SetClientResult("is"), 2);
    EXPECT_EQ(SetClientResult("ok"), 0);
    EXPECT_EQ(SetClientResult("error"), 1);
    // "ok#" must follow a '$'-framed part; "$ok#" and a bare "ok" both fail.
    EXPECT_TRUE(StatWriteSucceeded("$x$ ok#"));
    EXPECT_FALSE(StatWriteSucceeded("$ok#"));
    EXPECT_FALSE(StatWriteSucceeded("ok"));
}

TEST(ServiceRecords, StatsAndTourAnswers) {
    TQulStat stat;
    ASSERT_TRUE(ReadStatsAnswer("$5 2 1 Ann 3 0 30 70 1 1 0 0 0 0 0 0 0 -*", stat));
    EXPECT_EQ(stat.Stat4, "Ann");
    EXPECT_EQ(stat.StatX[3], 30);
    EXPECT_EQ(stat.StatX[4], 70);
    TQulClient client;
    // A non-'$' answer gives -1. Otherwise the first number is returned and the second goes to
    // Kon.
    EXPECT_EQ(ReadTourRatingAnswer("no", client), -1);
    EXPECT_EQ(ReadTourRatingAnswer("$12 3 4$", client), 12);
    EXPECT_EQ(client.Kon, 3);
    ServerInfo info;
    ASSERT_TRUE(ReadServerInfoAnswer("$Y Welcome_all$", info));
    EXPECT_EQ(info.TableServerOn, 'Y');
    EXPECT_EQ(info.ServerMessage, "Welcome_all");
}

TEST(ServiceRequests, FieldNamesAndOrder) {
    EXPECT_EQ(LoginRequest("ann", "pw12").Body, "nick=ann&pw=pw12&label0=0");
    EXPECT_EQ(ReadGameRecordRequest("ann", "pw12").Body, "nick=ann&pw=pw12&crdmorvanebest=0");
    EXPECT_EQ(WriteWorldRecordRequest(61, "Ann", "Moscow", "1-001", 120, "M", "#", "#").Body,
              "gid=61&nick=Ann&city=Moscow&country=1-001&score=120&R7=M&R8=5.7f&R9=#&R10=#*");
    // Seat 2 and a cleared client give the key "client3on2", with X or 0 in every client field.
    EXPECT_EQ(SetClientRequest(2, 4, 1, ClearedClient()).Body,
              "client3on2=0&gid=61&num=4&can=1&nick2=X&score2=0&kon2=0&rating2=0&country2=X&"
              "city2=X&sex2=X&ip2=X");
    EXPECT_EQ(ReadTourTop10Request('r').Body, "top10r61=0&nick=z");
    EXPECT_EQ(ReadTourPlaceRequest('k', 7).Body, "placek61=0&kon1=7");
    EXPECT_EQ(ReadTourRatingRequest("ann").Body, "readrating61=0&nick=ann");
    EXPECT_EQ(ReadTablesRequest().Body, "readtable310=61&gid=61");
    // Table reads are sent with the short time limit.
    EXPECT_TRUE(ReadTablesRequest().ShortTimeLimit);
}

}  // namespace
