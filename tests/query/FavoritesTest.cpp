#include "query/Favorites.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <map>

namespace {

// A folder of its own, removed with everything in it.
struct TempFolder
{
    TempFolder()
    {
        char name[] = "/tmp/farsighter-favorites-XXXXXX";
        EXPECT_NE(mkdtemp(name), nullptr);
        path = name;
    }
    ~TempFolder() { std::filesystem::remove_all(path); }
    std::filesystem::path path;
};

} // namespace

TEST(FavoritesTest, LinesSplitAtTabsWithMissingFieldsEmpty)
{
    const auto fields = [](std::string_view text) {
        const FavoriteLine line = ParseFavoriteLine(text);
        return line.address + "|" + line.name + "|" + line.password;
    };
    EXPECT_EQ(fields("1.2.3.4:27960\tName\tpw\tignored\tmore\r\n"), "1.2.3.4:27960|Name|pw");
    EXPECT_EQ(fields("1.2.3.4:27960\r"), "1.2.3.4:27960||");

    // CR LF, LF and a lone CR end lines.
    std::vector<std::string> lines;
    const FavoriteLineHandler collect = [&](std::size_t, std::string_view text, bool tooLong) {
        lines.push_back(tooLong ? "<long>" : std::string(text));
        return true;
    };
    ForEachFavoriteLine("a\r\nb\nc\rd\r\re", collect);
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "c", "d", "", "e"}));
    lines.clear();
    ForEachFavoriteLine(std::string(kMaxFavoriteLineBytes, 'x') + "\r" +
                            std::string(kMaxFavoriteLineBytes + 1, 'y') + "\n\r\n",
                        collect);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].size(), kMaxFavoriteLineBytes);
    EXPECT_EQ(lines[1], "<long>");
    EXPECT_EQ(lines[2], "");
}

TEST(FavoritesTest, ScanGetsOneRecordPerAddressAndLooksUpOnlyHostNamesOnce)
{
    TempFolder folder;
    const std::filesystem::path file = folder.path / "favorites.dat";
    std::ofstream(file, std::ios::binary)
        << "1.2.3.4:27960\tFirst\tpw1\r\n"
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
           "5.6.7.9\tNo port\r" // the game's port; a lone CR ends the line
           "5.6.7.10:1\tLong " +
               std::string(5000, 'n') + "\r" + "5.6.7.11:1\t" +
               std::string(kMaxFavoriteLineBytes, 'x') + "\r\n" +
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

    ASSERT_EQ(map.size(), 7u); // the earlier content is gone
    EXPECT_EQ(map.at(CSockAddr("1.2.3.4:27960")).name, "Replaced");
    EXPECT_EQ(map.at(CSockAddr("1.2.3.4:27960")).password, "pw2");
    EXPECT_EQ(map.at(CSockAddr("5.6.7.8:27961")).password, "");
    EXPECT_EQ(map.at(CSockAddr("9.9.9.9:27963")).name, "Again");
    EXPECT_EQ(map.at(CSockAddr("5.6.7.9:27960")).name, "No port");
    EXPECT_EQ(map.at(CSockAddr("5.6.7.10:1")).name.size(), 5005u);
    EXPECT_EQ(map.at(CSockAddr("127.0.0.1:27964")).name, "Local");
    EXPECT_EQ(lookups, (std::map<std::string, int>{
                           {"game.example", 1}, {"gone.example", 1}, {"localhost", 1}}));
    EXPECT_EQ(load.skipped, 6u);
    EXPECT_EQ(load.skippedLines, (std::vector<std::size_t>{4, 8, 9, 10, 11, 14}));
    EXPECT_FALSE(load.capped);
    EXPECT_EQ(DescribeFavoritesLoad(load, "f.dat"),
              (std::vector<std::string>{"The favorites file 'f.dat' has 6 lines that are not a "
                                        "server address (line 4, 8, 9, 10, 11, 14); skipped."}));

    std::filesystem::remove(file);
    EXPECT_THROW(LoadFavoritesForScan(file, map, resolve), CFavoritesError);
    EXPECT_EQ(map.size(), 7u); // a file that cannot be read changes nothing
}

TEST(FavoritesTest, OnlyRegularFilesAreReadAndNeverPastTheCap)
{
    TempFolder folder;
    // A FIFO is refused at once instead of waiting for a writer that never comes.
    const std::filesystem::path fifo = folder.path / "fifo.dat";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    CServerMap map;
    for (const std::filesystem::path& path : {fifo, std::filesystem::path("/dev/zero")}) {
        try {
            LoadFavoritesForScan(path, map);
            ADD_FAILURE() << path;
        } catch (const CFavoritesError& error) {
            EXPECT_STREQ(error.what(), "not a regular file");
        }
        EXPECT_THROW(ReadFavoritesFile(path, 1000), CFavoritesError);
    }

    // One favorite more than the cap: the last is left out, and the user is told.
    const std::filesystem::path many = folder.path / "many.dat";
    {
        std::ofstream out(many, std::ios::binary);
        for (std::size_t i = 0; i <= kMaxFavorites; ++i)
            out << "10." << i / 65536 << '.' << i / 256 % 256 << '.' << i % 256 << ":1\r\n";
    }
    const FavoritesLoad load = LoadFavoritesForScan(many, map);
    EXPECT_EQ(map.size(), kMaxFavorites);
    EXPECT_FALSE(map.contains(CSockAddr("10.1.0.0:1")));
    EXPECT_TRUE(load.capped);
    EXPECT_EQ(DescribeFavoritesLoad(load, "m"),
              (std::vector<std::string>{"The favorites file 'm' has more than 65536 favorites; "
                                        "only the first 65536 are scanned."}));
    EXPECT_EQ(ReadFavoritesFile(many, 1 << 20).size(), std::filesystem::file_size(many));
    EXPECT_THROW(ReadFavoritesFile(many, 1000), CFavoritesError);
}
