#include "query/Favorites.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <map>

TEST(FavoritesTest, LinesSplitAtTabsWithMissingFieldsEmpty)
{
    FavoriteLine line = ParseFavoriteLine("1.2.3.4:27960\tName\tpw\tignored\tmore\r\n");
    EXPECT_EQ(line.address, "1.2.3.4:27960");
    EXPECT_EQ(line.name, "Name");
    EXPECT_EQ(line.password, "pw");
    line = ParseFavoriteLine("1.2.3.4:27960\r");
    EXPECT_EQ(line.address, "1.2.3.4:27960");
    EXPECT_EQ(line.name, "");
    EXPECT_EQ(line.password, "");
    line = ParseFavoriteLine("a\tb\rc\tpw "); // only the line end is removed
    EXPECT_EQ(line.name, "b\rc");
    EXPECT_EQ(line.password, "pw ");
}

TEST(FavoritesTest, ScanGetsOneRecordPerAddressAndLooksUpOnlyHostNamesOnce)
{
    char folder[] = "/tmp/farsighter-favorites-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::filesystem::path file = std::filesystem::path(folder) / "favorites.dat";
    std::ofstream(file, std::ios::binary) << "1.2.3.4:27960\tFirst\tpw1\r\n"
                                             "5.6.7.8[27961]\tSecond\r\n"
                                             "1.2.3.4:27960\tReplaced\tpw2\tjunk\n"
                                             "not an address\tBroken\n"
                                             "\n"
                                             "game.example:27962\tNamed\n"
                                             "game.example:27963\tAgain\n"
                                             "-----BEGIN PRIVATE KEY-----\n"
                                             "1.2.3.4 junk:27960\n"
                                             "gone.example:1\n"
                                             "1.2.3.4:99999\n"
                                             "localhost:27964\tLocal\t"; // no line end
    std::map<std::string, int> lookups;
    const HostResolver resolve = [&](const std::string& name) -> std::optional<std::uint32_t> {
        ++lookups[name];
        if (name == "gone.example")
            return std::nullopt;
        return CSockAddr(name == "localhost" ? "127.0.0.1" : "9.9.9.9").GetAddressNetworkOrder();
    };
    CServerMap map;
    map.insert_or_assign(CSockAddr("8.8.8.8:8"), CServer(CSockAddr("8.8.8.8:8")));
    const FavoritesLoad load = LoadFavoritesForScan(file, map, resolve);

    ASSERT_EQ(map.size(), 5u); // the earlier content is gone
    EXPECT_EQ(map.at(CSockAddr("1.2.3.4:27960")).name, "Replaced");
    EXPECT_EQ(map.at(CSockAddr("1.2.3.4:27960")).password, "pw2");
    EXPECT_EQ(map.at(CSockAddr("5.6.7.8:27961")).password, "");
    EXPECT_EQ(map.at(CSockAddr("9.9.9.9:27963")).name, "Again");
    EXPECT_EQ(map.at(CSockAddr("127.0.0.1:27964")).name, "Local");
    EXPECT_EQ(lookups, (std::map<std::string, int>{
                           {"game.example", 1}, {"gone.example", 1}, {"localhost", 1}}));
    EXPECT_EQ(load.skipped, 5u);
    EXPECT_EQ(load.skippedLines, (std::vector<std::size_t>{4, 8, 9, 10, 11}));

    std::filesystem::remove_all(folder);
    EXPECT_THROW(LoadFavoritesForScan(file, map, resolve), CFavoritesError);
    EXPECT_EQ(map.size(), 5u); // a file that cannot be read changes nothing
}
