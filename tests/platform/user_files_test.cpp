// The per-user files as files of the desktop: a file replaced whole, the writer thread that
// spaces its writes and keeps only the latest text of a burst, locks that one holder at a
// time gets, and names never taken from another file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/user_files.h"

namespace kelto {
namespace {

namespace fs = std::filesystem;

class UserFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("kelto-user-files-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  static std::string Text(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  }

  fs::path dir_;
};

TEST_F(UserFiles, AFileIsReplacedWholeAndALinkAtItsNameIsNotFollowed) {
  const std::string file = Path("kept-game");
  EXPECT_TRUE(ReplaceFileWhole(file, "one\n"));
  EXPECT_TRUE(ReplaceFileWhole(file, "two\n"));
  EXPECT_EQ(Text(file), "two\n");
  // What a killed writer left beside it goes; another file's does not.
  std::ofstream(file + ".tmp-Ab12Cd") << "half";
  std::ofstream(Path("other.tmp-Ab12Cd")) << "other's";
  RemoveStrayTemporaries(file);
  EXPECT_EQ(Names(), (std::vector<std::string>{"kept-game", "other.tmp-Ab12Cd"}));

  const std::string target = Path("elsewhere");
  std::ofstream(target) << "not ours\n";
  fs::remove(file);
  fs::create_symlink(target, file);
  EXPECT_TRUE(ReplaceFileWhole(file, "three\n"));
  EXPECT_FALSE(fs::is_symlink(file));
  EXPECT_EQ(Text(file), "three\n");
  EXPECT_EQ(Text(target), "not ours\n");

  EXPECT_FALSE(ReplaceFileWhole(Path("no-folder/kept-game"), "four\n"));
  EXPECT_EQ(Names(), (std::vector<std::string>{"elsewhere", "kept-game", "other.tmp-Ab12Cd"}));
}

TEST_F(UserFiles, AFileMovesOnlyToANameNoFileHas) {
  std::ofstream(Path("a")) << "a";
  std::ofstream(Path("b")) << "b";
  EXPECT_FALSE(MoveFileWithoutReplacing(Path("a"), Path("b")));
  EXPECT_EQ(Text(Path("b")), "b");
  EXPECT_TRUE(MoveFileWithoutReplacing(Path("a"), Path("c")));
  EXPECT_EQ(Names(), (std::vector<std::string>{"b", "c"}));
  EXPECT_FALSE(MoveFileWithoutReplacing(Path("a"), Path("d"))) << "nothing to move";
}

TEST_F(UserFiles, ALockHasOneHolderAndItsFileGoesWithIt) {
  const std::string path = Path("kept-game-lock");
  std::unique_ptr<FileLock> first = TryLockFile(path);
  ASSERT_NE(first, nullptr);
  // Another open file of the same name, as another running copy would have.
  EXPECT_EQ(TryLockFile(path), nullptr);
  first.reset();
  EXPECT_FALSE(fs::exists(path));
  std::unique_ptr<FileLock> again = TryLockFile(path);
  EXPECT_NE(again, nullptr);

  // Nothing but a regular file of our own can be a lock.
  fs::create_directory(Path("folder-lock"));
  EXPECT_EQ(TryLockFile(Path("folder-lock")), nullptr);
  fs::create_symlink(path, Path("linked-lock"));
  EXPECT_EQ(TryLockFile(Path("linked-lock")), nullptr);
}

TEST_F(UserFiles, TheWriterWritesTheLatestOfABurstAndWhatWaitsWhenItEnds) {
  const std::string file = Path("kept-game");
  {
    // An hour between writes: after the first, nothing is written until asked to hurry.
    BackgroundFileWriter writer(std::chrono::hours(1));
    writer.Replace(file, "first\n");
    writer.Flush();
    EXPECT_EQ(Text(file), "first\n");
    EXPECT_EQ(writer.Done(), 1u);
    for (int i = 0; i < 50; ++i) writer.Replace(file, "move " + std::to_string(i) + "\n");
    EXPECT_EQ(Text(file), "first\n") << "spaced";
    writer.Flush();
    EXPECT_EQ(Text(file), "move 49\n");
    EXPECT_EQ(writer.Done(), 2u) << "a burst is one write";

    // In the order asked for: a file removed after its text is gone.
    writer.Replace(file, "last\n");
    writer.Remove(file);
    writer.Flush();
    EXPECT_FALSE(fs::exists(file));
    writer.Replace(file, "at the end\n");
  }
  EXPECT_EQ(Text(file), "at the end\n") << "written as the writer ends";
  EXPECT_EQ(Names(), std::vector<std::string>{"kept-game"});
}

}  // namespace
}  // namespace kelto
