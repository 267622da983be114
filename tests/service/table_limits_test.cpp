// The table ports under abuse: connections that never sit down are capped
// per address, so one address cannot hold the table server's descriptors.
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "service_harness.h"

namespace {

TEST(TableLimits, ConnectionsThatNeverSitDownAreCappedPerAddress) {
    harness::ServiceProcess service;
    ASSERT_TRUE(service.Running()) << service.Error();
    ASSERT_GT(service.TableBase(), 0);
    std::vector<std::unique_ptr<harness::TcpClient>> held;
    constexpr int Cap = 32;
    for (int i = 0; i < Cap; ++i) {
        // Spread over tables: the cap is the server's, not a table's.
        held.push_back(std::make_unique<harness::TcpClient>(service.TableBase() + 1 + i % 10));
        ASSERT_TRUE(held.back()->Connected());
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    for (auto& c : held) {
        EXPECT_FALSE(c->ClosedByPeer(50)) << "within the cap";
    }
    harness::TcpClient beyond(service.TableBase() + 9);
    EXPECT_TRUE(beyond.ClosedByPeer(3000));
    harness::TcpClient other(service.TableBase() + 9, "127.0.0.2");
    ASSERT_TRUE(other.Connected());
    EXPECT_FALSE(other.ClosedByPeer(500)) << "another address is not held up";
    // A place given back can be taken again.
    held.pop_back();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    harness::TcpClient again(service.TableBase() + 2);
    ASSERT_TRUE(again.Connected());
    EXPECT_FALSE(again.ClosedByPeer(500));
}

}  // namespace
