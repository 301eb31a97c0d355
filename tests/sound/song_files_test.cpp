// A song name from the content or an invited game is checked before it names a file: the
// table of hostile names never yields a path, and the names that pass stay in the folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "sound/song_files.h"
#include "tests/sound/sound_fixture.h"

namespace vorn::test {
namespace {

using namespace std::string_literals;

class SongFilesTest : public SoundTest {};

TEST_F(SongFilesTest, HostileNamesNeverNameAFile) {
    // Covers separators, dots, a drive colon, percent escapes, control characters, spaces, bytes
    // outside ASCII and excess length. The s suffix on the name with a NUL inside keeps all three
    // characters; as a plain literal it would end at the NUL and be tested as "a".
    const std::string hostile[] = {
        "",
        ".",
        "..",
        "../outside",
        "..\\outside",
        "a/b",
        "/etc/passwd",
        "C:evil",
        ".hidden",
        "song.mp3",
        "song.mp3.download",
        "%2e%2e%2foutside",
        "..%2Foutside",
        "%00",
        "a\0b"s,
        "song\n",
        "a b",
        "\xc0\xae\xc0\xae\xc0\xafoutside",  // "../" written as overlong UTF-8
        "\xe0\x80\xae\xe0\x80\xae",
        "\xef\xbc\x8e\xef\xbc\x8e",  // full-width dots
        "şarkı",
        std::string(SongFiles::kMaxNameLength + 1, 'a'),
    };
    for (const std::string& name : hostile) {
        SCOPED_TRACE(testing::PrintToString(name));
        EXPECT_FALSE(SongFiles::isValidName(name));
        // Every function that takes a name has to refuse it by itself, without relying on the
        // caller having asked isValidName first.
        EXPECT_TRUE(SongFiles::fileOf(name).empty());
        EXPECT_TRUE(SongFiles::downloadFileOf(name).empty());
        EXPECT_FALSE(SongFiles::fileExists(name));
        EXPECT_FALSE(SongFiles::isResourceSong(name));
    }
}

TEST_F(SongFilesTest, AcceptedNamesStayDirectlyInTheSongFolder) {
    // The last name has exactly kMaxNameLength characters and passes, while the hostile list holds
    // one a character longer, so together the two tests fix the limit from both sides.
    for (const std::string& name : {"vorn_march"s, "halay-yolu"s, "A1"s, std::string(SongFiles::kMaxNameLength, 'z')}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(SongFiles::isValidName(name));
        EXPECT_EQ(SongFiles::fileOf(name), SongFiles::folder() / (name + ".mp3"));
        EXPECT_EQ(SongFiles::downloadFileOf(name).parent_path(), SongFiles::folder());
        // The two paths differ, so writing a download does not touch a finished song.
        EXPECT_NE(SongFiles::downloadFileOf(name), SongFiles::fileOf(name));
    }
}

TEST_F(SongFilesTest, ALinkPlantedInTheFolderIsNoSong) {
    std::filesystem::copy_file(kContent / "mp3/acik_ufuk.mp3", folder / "elsewhere.mp3");
    // The link leads to a real song, so a check that followed links would answer true.
    std::filesystem::create_symlink(folder / "elsewhere.mp3", SongFiles::fileOf("acik_ufuk"));
    EXPECT_FALSE(SongFiles::fileExists("acik_ufuk"));
    std::filesystem::remove(SongFiles::fileOf("acik_ufuk"));
    std::filesystem::copy_file(kContent / "mp3/acik_ufuk.mp3", SongFiles::fileOf("acik_ufuk"));
    EXPECT_TRUE(SongFiles::fileExists("acik_ufuk"));
}

}  // namespace
}  // namespace vorn::test
