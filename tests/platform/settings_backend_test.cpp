// The desktop settings file: what it keeps, how it reads what QSettings wrote, and what it
// never does however the file, its folder or its lock are broken. Faults are made for real
// in a child process (its own mounts and limits end with it, and a hang or a runaway read
// fails the test instead of stopping it).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QRect>
#include <QSettings>
#include <QStringList>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>

#include "framework/settings_store.h"
#include "platform/user_files.h"

// Every disk sync the process asks for, counted on its way to the C library.
namespace {
std::atomic<int> diskSyncs{0};
}  // namespace

extern "C" int fsync(int fd) {
  static const auto real = reinterpret_cast<int (*)(int)>(::dlsym(RTLD_NEXT, "fsync"));
  ++diskSyncs;
  return real(fd);
}

extern "C" int fdatasync(int fd) {
  static const auto real = reinterpret_cast<int (*)(int)>(::dlsym(RTLD_NEXT, "fdatasync"));
  ++diskSyncs;
  return real(fd);
}

namespace kelto {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

constexpr int kChildSkipped = 77;

// Starts the body in a child process that is stopped after `seconds`. The child's
// failures are printed as they happen; it ends with status 1 when there were any.
pid_t Spawn(const std::function<void()>& body, unsigned seconds) {
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child != 0) return child;
  ::alarm(seconds);
  const ::testing::TestResult& result =
      *::testing::UnitTest::GetInstance()->current_test_info()->result();
  const int before = result.total_part_count();
  // Nothing may leave the child's body: the rest of the test is the parent's to run.
  try {
    body();
  } catch (const std::exception& e) {
    ADD_FAILURE() << "the child threw " << e.what();
  } catch (...) {
    ADD_FAILURE() << "the child threw";
  }
  bool failed = false;
  for (int i = before; i < result.total_part_count(); ++i) {
    failed = failed || result.GetTestPartResult(i).failed();
  }
  std::fflush(nullptr);
  std::_Exit(failed ? 1 : 0);
}

// Fails the test unless the child ended well; a child that ends with kChildSkipped skips
// it for the reason given.
void ExpectEndsWell(pid_t child, const std::string& skipReason = "") {
  ASSERT_GT(child, 0);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  if (WIFEXITED(status) && WEXITSTATUS(status) == kChildSkipped) GTEST_SKIP() << skipReason;
  if (WIFSIGNALED(status)) {
    ADD_FAILURE() << "the child was stopped by signal " << WTERMSIG(status)
                  << (WTERMSIG(status) == SIGALRM ? " (it hung)" : "");
  } else {
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the child failed";
  }
}

// Runs the body in a child process (see Spawn) and waits for it.
void InChild(const std::function<void()>& body, unsigned seconds = 20,
             const std::string& skipReason = "") {
  ExpectEndsWell(Spawn(body, seconds), skipReason);
}

void WriteProcFile(const char* path, const std::string& text) {
  std::ofstream(path) << text;
}

// Gives the calling (child) process mounts of its own: as a superuser through a mount
// namespace, otherwise through a user namespace. False where the system allows neither.
bool OwnMounts() {
  const uid_t uid = ::geteuid();
  const gid_t gid = ::getegid();
  if (::unshare(CLONE_NEWNS) != 0) {
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
    WriteProcFile("/proc/self/setgroups", "deny");
    WriteProcFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1");
    WriteProcFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
  }
  // Nothing mounted here may reach the rest of the system.
  return ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

const char* const kNoMounts =
    "this system lets the test mount a file system neither as a superuser nor in a user "
    "namespace";

void MountSmallDisk(const fs::path& at) {
  fs::create_directories(at);
  if (::mount("tmpfs", at.c_str(), "tmpfs", 0, "size=64k") != 0) std::_Exit(kChildSkipped);
}

void MakeReadOnly(const fs::path& at) {
  ASSERT_EQ(::mount("tmpfs", at.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=64k"), 0);
}

std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The desktop store, on a configuration folder of the test's own.
class DesktopStore : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("kelto-settings-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    Reset();
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  void Reset() {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  SettingsStore Open() const { return SettingsStore(MakeDesktopSettings(dir_.string())); }
  fs::path File() const { return DesktopSettingsFile(dir_.string()); }
  fs::path Folder() const { return File().parent_path(); }
  fs::path Lock() const { return File().string() + ".lock"; }
  void WriteFile(const std::string& bytes) const {
    fs::create_directories(Folder());
    std::ofstream(File(), std::ios::binary) << bytes;
  }

  // What a player had stored before the faults below.
  static void StoreSaved(SettingsStore& store) {
    store.WriteInteger("", "GameId", 4);
    store.WriteBool("", "Sound", false);
    store.WriteInteger("Tabletop", "ColorR", 200);
    store.WriteBool("Tabletop", "Animation", false);
    StoreVariation(store, 0, 1);
  }
  static void ExpectSaved(SettingsStore& store) {
    EXPECT_EQ(store.Backend().All(),
              (std::vector<std::pair<std::string, std::string>>{{"Game-0/Variation", "1"},
                                                                {"GameId", "4"},
                                                                {"Sound", "0"},
                                                                {"Tabletop/Animation", "0"},
                                                                {"Tabletop/ColorR", "200"}}));
  }
  // Writes that must all be lost, and what must hold after them in this run and the next.
  void ExpectWritesLost(const fs::path& stored) const {
    const std::string before = Bytes(stored);
    const auto namesBefore = Names(stored.parent_path());
    {
      SettingsStore store = Open();
      store.WriteInteger("Frame", "W", 600);
      store.WriteInteger("Frame", "H", 400);
      store.WriteInteger("", "GameId", 2);
      ExpectSaved(store);
    }
    SettingsStore next = Open();
    ExpectSaved(next);
    EXPECT_EQ(Bytes(stored), before);
    EXPECT_EQ(Names(stored.parent_path()), namesBefore);
  }

  fs::path dir_;
};

TEST_F(DesktopStore, ValuesOutliveTheStoreInTheNamedFile) {
  {
    SettingsStore store = Open();
    store.WriteInteger("Tabletop", "ColorR", 10);
    store.WriteBool("", "Sound", false);
    store.WriteString("Tabletop", "ImagePath", "/pictures/a, b=c [d].bmp");
    store.WriteString("Frame", "Empty", "");
  }
  EXPECT_EQ(File().filename(), "Kelto Solitaire.conf");
  ASSERT_TRUE(fs::exists(File()));
  SettingsStore again = Open();
  EXPECT_EQ(again.ReadIntegerInRange("Tabletop", "ColorR", 63, 255, 0), 10);
  EXPECT_FALSE(again.ReadBool("", "Sound", true));
  EXPECT_EQ(again.ReadString("Tabletop", "ImagePath", ""), "/pictures/a, b=c [d].bmp");
  EXPECT_EQ(again.ReadString("Frame", "Empty", "x"), "");
  EXPECT_EQ(again.Backend().All(), (std::vector<std::pair<std::string, std::string>>{
                                       {"Frame/Empty", ""},
                                       {"Sound", "0"},
                                       {"Tabletop/ColorR", "10"},
                                       {"Tabletop/ImagePath", "/pictures/a, b=c [d].bmp"}}));
}

// File names may hold any byte but '/' and NUL; storing one must not make the file look
// damaged, or the next write would throw every other value away.
const std::string kAwkwardTexts[] = {
    "/p/del\x7f.bmp",
    "/p/tab\tbell\a.bmp",
    "/p/\xc3\xa9t\xc3\xa9.bmp",
    "/p/line\nbreak.bmp",
    "/p/esc\x1b\x01.bmp",
    "  /p/spaced.bmp  ",
    "@Variant(x)",
    "\"/p/q\";c#.bmp",
    "a,b, c",
    "x\x1b"
    "1f",
    "@@a",
    "back\\slash",
    "eq=ual",
    "#hash",
    "[br]",
    "\xe2\x82\xac \xf0\x9f\x82\xa1",
    "@String(s)",
    "",
};

TEST_F(DesktopStore, AnyTextWeWriteKeepsTheFileSound) {
  for (const std::string& text : kAwkwardTexts) {
    SettingsStore store = Open();
    store.WriteInteger("Tabletop", "ColorR", 10);
    store.WriteString("Tabletop", "ImagePath", text);
    store.WriteInteger("Tabletop", "ColorG", 20);
    SettingsStore again = Open();
    EXPECT_EQ(again.ReadString("Tabletop", "ImagePath", "x"), text);
    EXPECT_EQ(again.ReadInteger("Tabletop", "ColorR", 0), 10);
    EXPECT_EQ(again.ReadInteger("Tabletop", "ColorG", 0), 20);
  }
}

// The file is QSettings' own format: what either writes, the other reads the same, and a
// typed value QSettings stored survives our writes.
TEST_F(DesktopStore, QSettingsAndTheStoreReadEachOthersFiles) {
  const QString file = QString::fromStdString(File().string());
  const auto name = [](std::size_t i) { return "k" + std::to_string(i); };
  {
    SettingsStore store = Open();
    for (std::size_t i = 0; i < std::size(kAwkwardTexts); ++i) {
      store.WriteString("Tabletop", name(i), kAwkwardTexts[i]);
    }
    store.WriteInteger("", "GameId", 3);
    store.WriteInteger("General", "X", 1);
    store.WriteInteger(
        "Gr\xc3\xb6\xc3\x9f"
        "e \xe4\xb8\xad",
        "Sub/Key", 2);
  }
  {
    QSettings theirs(file, QSettings::IniFormat);
    EXPECT_EQ(theirs.status(), QSettings::NoError);
    for (std::size_t i = 0; i < std::size(kAwkwardTexts); ++i) {
      EXPECT_EQ(theirs.value(QString::fromStdString("Tabletop/" + name(i))).toString(),
                QString::fromStdString(kAwkwardTexts[i]))
          << i;
    }
    EXPECT_EQ(theirs.value("GameId").toString(), "3");
    EXPECT_EQ(theirs.value("General/X").toString(), "1");
    EXPECT_EQ(theirs.value(QString::fromUtf8("Gr\xc3\xb6\xc3\x9f"
                                             "e \xe4\xb8\xad/Sub/Key")),
              "2");
  }

  fs::remove(File());
  {
    QSettings theirs(file, QSettings::IniFormat);
    for (std::size_t i = 0; i < std::size(kAwkwardTexts); ++i) {
      theirs.setValue(QString::fromStdString("Tabletop/" + name(i)),
                      QString::fromStdString(kAwkwardTexts[i]));
    }
    theirs.setValue("GameId", 3);
    theirs.setValue("General/X", "1");
    theirs.setValue("Frame/List", QStringList{"a", "b"});
    theirs.setValue("Frame/Rect", QRect(1, 2, 3, 4));
    theirs.setValue("Frame/Nul", QString::fromUtf8("a\0b", 3));
  }
  {
    SettingsStore store = Open();
    for (std::size_t i = 0; i < std::size(kAwkwardTexts); ++i) {
      EXPECT_EQ(store.ReadString("Tabletop", name(i), "absent"), kAwkwardTexts[i]) << i;
    }
    EXPECT_EQ(store.ReadInteger("", "GameId", 0), 3);
    EXPECT_EQ(store.ReadInteger("General", "X", 0), 1);
    EXPECT_EQ(store.ReadString("Frame", "List", ""), "a, b");
    EXPECT_EQ(store.ReadString("Frame", "Rect", "absent"), "absent");
    EXPECT_EQ(store.ReadString("Frame", "Nul", ""), "a");
    store.WriteInteger("Frame", "W", 600);
  }
  QSettings theirs(file, QSettings::IniFormat);
  EXPECT_EQ(theirs.value("Frame/Rect").toRect(), QRect(1, 2, 3, 4));
  EXPECT_EQ(theirs.value("Frame/W").toString(), "600");
  EXPECT_EQ(theirs.value("Tabletop/k0").toString(), QString::fromStdString(kAwkwardTexts[0]));
}

using Values = std::vector<std::pair<std::string, std::string>>;

// The files a damaged settings file was set aside as, beside it.
std::vector<fs::path> SetAside(const fs::path& file) {
  std::vector<fs::path> aside;
  for (const std::string& name : Names(file.parent_path())) {
    if (name.starts_with(file.filename().string() + ".damaged-")) {
      aside.push_back(file.parent_path() / name);
    }
  }
  return aside;
}

// What QSettings reads from a copy of the file (a copy: QSettings keeps what it read of a
// file by its name), with lists read as their items joined by ", ".
Values QSettingsReads(const fs::path& file, const fs::path& copy) {
  fs::copy_file(file, copy, fs::copy_options::overwrite_existing);
  QSettings theirs(QString::fromStdString(copy.string()), QSettings::IniFormat);
  Values values;
  for (const QString& key : theirs.allKeys()) {
    const QVariant value = theirs.value(key);
    values.emplace_back(key.toStdString(), value.typeId() == QMetaType::QStringList
                                               ? value.toStringList().join(", ").toStdString()
                                               : value.toString().toStdString());
  }
  std::sort(values.begin(), values.end());
  return values;
}

// Files that are damaged, or that other programs wrote in their own way. Every line that
// can be read is read; a line that cannot is skipped, and a write leaves it where it was
// with every other byte of the file, changing or adding only the line of the value
// written. A file that is mostly not a settings text, or is too large to read, is set
// aside whole by the next write, which starts the file afresh with what could be read.
TEST_F(DesktopStore, ACraftedFileLosesNothingToTheNextWrite) {
  std::mt19937 random(17);
  std::string noise(4096, '\0');
  for (char& c : noise) c = static_cast<char>(random());
  struct Crafted {
    const char* damage;
    std::string bytes;
    Values reads;           // before the write
    const char* section;    // the write: section/ColorB = 5
    std::string after;      // the file after the write
    bool setAside = false;  // the file before it is kept beside, byte for byte
  };
  const Values kColour{{"Tabletop/ColorR", "10"}};
  const Values kColourAndOther{{"Other/Key", "v"}, {"Tabletop/ColorR", "10"}};
  const std::string kFresh = "[Tabletop]\nColorB=5\n";
  const Crafted crafted[] = {
      {"a NUL byte", "[Tabletop]\nColorR=10\nJunk=a\0b\n[Other]\nKey=v\n"s, kColourAndOther,
       "Tabletop", "[Tabletop]\nColorR=10\nColorB=5\nJunk=a\0b\n[Other]\nKey=v\n"s},
      {"an escape sequence", "[Tabletop]\nColorR=10\n\x1b[31mred\x1b[0m\n[Other]\nKey=v\n",
       kColourAndOther, "Tabletop",
       "[Tabletop]\nColorR=10\nColorB=5\n\x1b[31mred\x1b[0m\n[Other]\nKey=v\n"},
      {"bytes that are not UTF-8", "[Other]\nKey=v\nOdd=\xff\xfe\xc0\xaf\n[Tabletop]\nColorR=10\n",
       kColourAndOther, "Tabletop",
       "[Other]\nKey=v\nOdd=\xff\xfe\xc0\xaf\n[Tabletop]\nColorR=10\nColorB=5\n"},
      {"Latin-1 paths",
       "[Tabletop]\nImagePath=/home/j\xe9r\xf4me/f\xeate.bmp\nColorR=10\n"
       "[Other]\nKey=v\nPicture=/home/j\xe9r\xf4me/f\xeate.bmp\n",
       kColourAndOther, "Tabletop",
       "[Tabletop]\nImagePath=/home/j\xe9r\xf4me/f\xeate.bmp\nColorR=10\nColorB=5\n"
       "[Other]\nKey=v\nPicture=/home/j\xe9r\xf4me/f\xeate.bmp\n"},
      {"a bad line of the value written", "[Tabletop]\nColorB=\x01\x02\nColorR=10\n", kColour,
       "Tabletop", "[Tabletop]\nColorB=5\nColorR=10\n"},
      // What follows the header belongs to no section we can name.
      {"an unterminated [Section", "[Tabletop]\nColorR=10\n[Frame\nX=5\n[Other]\nKey=v\n",
       kColourAndOther, "Tabletop",
       "[Tabletop]\nColorR=10\nColorB=5\n[Frame\nX=5\n[Other]\nKey=v\n"},
      {"a section cut short at the end", "[Tabletop]\nColorR=10\n[Fra", kColour, "Tabletop",
       "[Tabletop]\nColorR=10\nColorB=5\n[Fra"},
      // As an editor may leave it: the line is read.
      {"a last line without a newline", "[Tabletop]\nColorR=10", kColour, "Tabletop",
       "[Tabletop]\nColorR=10\nColorB=5\n"},
      {"a new section after a last line without a newline",
       "[Other]\nKey=v",
       {{"Other/Key", "v"}},
       "Tabletop",
       "[Other]\nKey=v\n\n[Tabletop]\nColorB=5\n"},
      {"a byte order mark", "\xEF\xBB\xBF[Tabletop]\nColorR=10\n", kColour, "Tabletop",
       "\xEF\xBB\xBF[Tabletop]\nColorR=10\nColorB=5\n"},
      {"a byte order mark and the top level added first",
       "\xEF\xBB\xBF; mine\n[Other]\nKey=v\n",
       {{"Other/Key", "v"}},
       "",
       "\xEF\xBB\xBF[General]\nColorB=5\n\n; mine\n[Other]\nKey=v\n"},
      {"another program's comments, spacing and line breaks",
       "; kept by hand\r\n[Other]\r\nList = a, b ; note\r\nKey=v\r\n\r\n[Tabletop]\r\n"
       "ColorB = 4\r\n",
       {{"Other/Key", "v"}, {"Other/List", "a, b"}, {"Tabletop/ColorB", "4"}},
       "Tabletop",
       "; kept by hand\r\n[Other]\r\nList = a, b ; note\r\nKey=v\r\n\r\n[Tabletop]\r\n"
       "ColorB = 5\r\n"},
      {"a section twice",
       "[Tabletop]\nColorR=10\n\n[Other]\nKey=v\n\n[Tabletop]\nColorG=20\n",
       {{"Other/Key", "v"}, {"Tabletop/ColorG", "20"}, {"Tabletop/ColorR", "10"}},
       "Tabletop",
       "[Tabletop]\nColorR=10\n\n[Other]\nKey=v\n\n[Tabletop]\nColorG=20\nColorB=5\n"},
      {"noise", noise, {}, "Tabletop", kFresh, true},
      {"a zero-filled block", std::string(4096, '\0'), {}, "Tabletop", kFresh, true},
      {"a document that is no settings",
       "Dear diary,\nno settings here.\n",
       {},
       "Tabletop",
       kFresh,
       true},
      {"more bad lines than good ones", "[Tabletop]\nColorR=10\n\x01\n\x02\n\x03\n", kColour,
       "Tabletop", "[Tabletop]\nColorB=5\nColorR=10\n", true},
      {"larger than is read",
       "[Tabletop]\nColorR=10\n" + std::string(LargestSettingsFile, '\n'),
       {},
       "Tabletop",
       kFresh,
       true},
  };
  for (const Crafted& c : crafted) {
    SCOPED_TRACE(c.damage);
    Reset();
    WriteFile(c.bytes);
    SettingsStore store = Open();
    EXPECT_EQ(store.Backend().All(), c.reads);
    store.WriteInteger(c.section, "ColorB", 5);
    EXPECT_EQ(Bytes(File()), c.after);
    const auto aside = SetAside(File());
    if (c.setAside) {
      ASSERT_EQ(aside.size(), 1u);
      EXPECT_EQ(Bytes(aside.front()), c.bytes);
    } else {
      EXPECT_TRUE(aside.empty());
    }
    // What was read is read again in the next run, with the value written.
    Values reads = c.reads;
    const std::string written = *c.section ? std::string(c.section) + "/ColorB" : "ColorB";
    std::erase_if(reads, [&](const auto& value) { return value.first == written; });
    reads.emplace_back(written, "5");
    std::sort(reads.begin(), reads.end());
    EXPECT_EQ(Open().Backend().All(), reads);
    // QSettings reads it all the same (and what we cannot read, in its own way).
    EXPECT_THAT(QSettingsReads(File(), dir_ / "copy.conf"), ::testing::IsSupersetOf(reads));
  }
}

// Each damaged file is kept under a name of its own, also when several are set aside in
// the same second.
TEST_F(DesktopStore, ADamagedFileIsSetAsideNeverInPlaceOfAnotherOne) {
  std::vector<std::string> damaged;
  for (int i = 0; i < 3; ++i) {
    damaged.push_back("\x01 damage " + std::to_string(i) + "\n");
    WriteFile(damaged.back());
    Open().WriteInteger("", "GameId", i);
  }
  std::vector<std::string> kept;
  for (const fs::path& file : SetAside(File())) kept.push_back(Bytes(file));
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, damaged);
  EXPECT_EQ(Bytes(File()), "[General]\nGameId=2\n");
}

// A file near the largest we read is never pushed over it by a write of ours: the next
// start would read nothing. The change holds for this run; what fits is still stored.
TEST_F(DesktopStore, AWriteThatWouldMakeTheFileTooLargeToReadHoldsForThisRunOnly) {
  const std::string head = "[General]\nGameId=4\n\n[Other]\nBig=";
  const std::string bytes = head + std::string(LargestSettingsFile - 8 - head.size(), 'x') + "\n";
  WriteFile(bytes);
  {
    SettingsStore store = Open();
    store.WriteInteger("Frame", "W", 600);
    EXPECT_TRUE(Bytes(File()) == bytes) << "the file changed";
    EXPECT_EQ(store.ReadInteger("Frame", "W", 0), 600);
    EXPECT_EQ(store.Backend().All().size(), 3u);
    store.WriteInteger("", "GameId", 5);  // as long as before: it fits
  }
  SettingsStore next = Open();
  EXPECT_EQ(next.ReadInteger("", "GameId", 0), 5);
  EXPECT_EQ(next.ReadInteger("Frame", "W", 0), 0);
  EXPECT_EQ(next.ReadString("Other", "Big", "").size(), LargestSettingsFile - 8 - head.size());
  EXPECT_TRUE(SetAside(File()).empty());
}

TEST_F(DesktopStore, ALinkedFileStaysALinkAlsoWhenItIsRepaired) {
  fs::create_directories(Folder());
  fs::create_directories(dir_ / "elsewhere");
  fs::create_symlink("../elsewhere/settings.conf", File());
  const fs::path target = dir_ / "elsewhere" / "settings.conf";
  for (const std::string& before : {std::string(), std::string("\x01garbage\n")}) {
    if (!before.empty()) std::ofstream(target, std::ios::binary) << before;
    SettingsStore store = Open();
    store.WriteInteger("", "GameId", 4);
    EXPECT_TRUE(fs::is_symlink(File()));
    EXPECT_EQ(Bytes(target), "[General]\nGameId=4\n");
    EXPECT_EQ(Names(Folder()), std::vector<std::string>{"Kelto Solitaire.conf"});
  }
  // The damaged file is kept where it was, beside the file the link leads to.
  const auto aside = SetAside(target);
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(Bytes(aside.front()), "\x01garbage\n");
  EXPECT_EQ(Names(dir_ / "elsewhere").size(), 2u);
}

TEST_F(DesktopStore, AFailedWriteIsLostQuietly) {
  // A plain file where the settings folder should be: the folder cannot be made, even by
  // root.
  std::ofstream(dir_ / "Orvane") << "not a folder\n";
  SettingsStore store = Open();
  store.WriteInteger("", "GameId", 4);
  EXPECT_EQ(store.ReadInteger("", "GameId", 0), 0);
  EXPECT_TRUE(store.Backend().All().empty());
}

// A write that cannot be stored is lost by itself: what was stored stays readable in this
// run and the next, byte for byte, and nothing is left beside it.
TEST_F(DesktopStore, AFailedWriteLosesOnlyItself) {
  struct Fault {
    const char* name;
    std::function<void()> make;
  };
  const Fault faults[] = {
      // Kept as it is also by the superuser, who could write it.
      {"read-only file", [&] { fs::permissions(File(), fs::perms(0444)); }},
      // A limit the superuser obeys too: the new file cannot be written out.
      {"file size limit",
       [] {
         ::signal(SIGXFSZ, SIG_IGN);
         const rlimit limit{64, 64};
         ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
       }},
  };
  for (const Fault& fault : faults) {
    SCOPED_TRACE(fault.name);
    Reset();
    InChild([&] {
      SettingsStore store = Open();
      StoreSaved(store);
      fault.make();
      ExpectWritesLost(File());
    });
  }
}

TEST_F(DesktopStore, AFailedWriteOnAFullOrReadOnlyDiskLosesOnlyItself) {
  struct Fault {
    const char* name;
    fs::path disk;               // mounted, small, before anything is stored
    std::function<void()> make;  // after the saved values are stored
    fs::path stored;             // the file holding them
  };
  const fs::path linked = dir_ / "linked";
  const Fault faults[] = {
      {"full disk", Folder(),
       [&] {
         std::ofstream filler(Folder() / "filler", std::ios::binary);
         const std::string block(4096, 'x');
         while (filler.write(block.data(), block.size()) && filler.flush()) {
         }
       },
       File()},
      {"read-only folder", Folder(), [&] { MakeReadOnly(Folder()); }, File()},
      {"linked file in a read-only folder", linked,
       [&] {
         MakeReadOnly(linked);
         EXPECT_TRUE(fs::is_symlink(File()));
       },
       linked / "settings.conf"},
  };
  for (const Fault& fault : faults) {
    SCOPED_TRACE(fault.name);
    Reset();
    InChild(
        [&] {
          if (!OwnMounts()) std::_Exit(kChildSkipped);
          MountSmallDisk(fault.disk);
          if (fault.stored != File()) {
            fs::create_directories(Folder());
            fs::create_symlink(fault.stored, File());
          }
          SettingsStore store = Open();
          StoreSaved(store);
          fault.make();
          ExpectWritesLost(fault.stored);
          EXPECT_EQ(fs::is_symlink(File()), fault.stored != File());
        },
        20, kNoMounts);
    if (IsSkipped()) return;
  }
}

// Only a regular file is read, it is never waited on, and a lock that cannot be taken
// loses the write at once instead of hanging the program.
TEST_F(DesktopStore, OddThingsAtTheFileOrItsLockNeitherHangNorExhaustMemory) {
  struct Odd {
    const char* name;
    bool saved;                  // the player's values are stored before it is made
    std::function<void()> make;  // makes it, under the file's or the lock's name
    fs::path at;
    fs::file_type kept;  // what stays there (following links)
  };
  const Odd odds[] = {
      {"FIFO at the file", false, [&] { ASSERT_EQ(::mkfifo(File().c_str(), 0644), 0); }, File(),
       fs::file_type::fifo},
      {"link to /dev/zero at the file", false, [&] { fs::create_symlink("/dev/zero", File()); },
       File(), fs::file_type::character},
      {"folder at the file", false, [&] { fs::create_directory(File()); }, File(),
       fs::file_type::directory},
      {"folder at the lock", true, [&] { fs::create_directory(Lock()); }, Lock(),
       fs::file_type::directory},
      {"FIFO at the lock", true, [&] { ASSERT_EQ(::mkfifo(Lock().c_str(), 0644), 0); }, Lock(),
       fs::file_type::fifo},
  };
  for (const Odd& odd : odds) {
    SCOPED_TRACE(odd.name);
    Reset();
    fs::create_directories(Folder());
    InChild(
        [&] {
#ifndef __SANITIZE_ADDRESS__
          // Reading without end fails here instead of taking the machine's memory.
          const rlimit memory{rlim_t{2} << 30, rlim_t{2} << 30};
          ::setrlimit(RLIMIT_AS, &memory);
#endif
          if (odd.saved) {
            SettingsStore store = Open();
            StoreSaved(store);
          }
          odd.make();
          SettingsStore store = Open();
          store.WriteInteger("Frame", "W", 600);
          if (odd.saved) {
            ExpectSaved(store);
          } else {
            EXPECT_EQ(store.ReadInteger("", "GameId", -1), -1);
            EXPECT_TRUE(store.Backend().All().empty());
          }
          EXPECT_FALSE(store.Backend().Get("Frame", "W").has_value());
          EXPECT_EQ(fs::status(odd.at).type(), odd.kept);
        },
        10);
  }
}

TEST_F(DesktopStore, AWriteWaitsOnlyBrieflyForAnotherCopysLock) {
  {
    SettingsStore store = Open();
    StoreSaved(store);
  }
  // Another running copy in the middle of a write that does not end.
  const int held = ::open(Lock().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  InChild(
      [&] {
        SettingsStore store = Open();
        store.WriteInteger("Frame", "W", 600);
        ExpectSaved(store);  // reads do not wait for the lock
      },
      10);
  ::close(held);
  SettingsStore store = Open();
  store.WriteInteger("Frame", "W", 600);
  EXPECT_EQ(store.ReadInteger("Frame", "W", 0), 600);
  EXPECT_EQ(Names(Folder()), std::vector<std::string>{"Kelto Solitaire.conf"});
}

TEST_F(DesktopStore, AChangedValueCostsOneDiskSyncAndAnUnchangedOneNone) {
  SettingsStore store = Open();
  store.WriteInteger("", "GameId", 4);
  diskSyncs = 0;
  store.WriteInteger("", "GameId", 5);
  EXPECT_EQ(diskSyncs, 1);
  diskSyncs = 0;
  store.WriteInteger("", "GameId", 5);
  store.WriteString("", "GameId", "5");
  EXPECT_EQ(diskSyncs, 0);
  EXPECT_EQ(Open().ReadInteger("", "GameId", 0), 5);
}

TEST_F(DesktopStore, AKilledWriterLeavesNothingBesideTheStoreAfterTheNextStart) {
  {
    SettingsStore store = Open();
    store.WriteInteger("", "GameId", 4);
  }
  const pid_t writer = Spawn(
      [&] {
        SettingsStore store = Open();
        for (std::int32_t i = 0;; ++i) store.WriteInteger("Frame", "X", i);
      },
      60);
  ASSERT_GT(writer, 0);
  // Stop the writer at random moments until it is caught with something beside the
  // store (its new file, its lock), then kill it there.
  std::mt19937 chance(5);
  bool caught = false;
  for (int attempt = 0; attempt < 2000 && !caught; ++attempt) {
    ::usleep(chance() % 2000);
    ::kill(writer, SIGSTOP);
    int status = 0;
    ::waitpid(writer, &status, WUNTRACED);
    caught = Names(Folder()).size() > 1;
    if (!caught) ::kill(writer, SIGCONT);
  }
  ::kill(writer, SIGKILL);
  ::waitpid(writer, nullptr, 0);
  ASSERT_TRUE(caught) << "the writer was never caught in the middle of a write";

  SettingsStore next = Open();
  EXPECT_EQ(Names(Folder()), std::vector<std::string>{"Kelto Solitaire.conf"});
  EXPECT_EQ(next.ReadInteger("", "GameId", 0), 4);
}

// Two running copies, each writing values of its own while the other writes: none is
// lost, and a value both write ends as the last one written.
TEST_F(DesktopStore, TwoRunningCopiesKeepEachOthersValues) {
  constexpr int kValues = 40;
  const auto copy = [this](int number) {
    return [this, number] {
      SettingsStore store = Open();
      // A write the other copy kept from the lock past the wait (a slow disk) is lost by
      // design, and is written again. A value that was stored and is gone at the end was
      // thrown away by the other copy: that is the fault this test is for.
      const auto write = [&store](const std::string& section, const std::string& key, int value) {
        for (int attempt = 0; attempt < 20 && store.ReadInteger(section, key, -1) != value;
             ++attempt) {
          store.WriteInteger(section, key, value);
        }
      };
      const std::string section = "Copy-" + std::to_string(number);
      std::mt19937 pause(number);
      for (int i = 0; i < kValues; ++i) {
        write(section, "V" + std::to_string(i), i);
        ::usleep(pause() % 4000);
        write("", "Shared", number * 1000 + i);
        ::usleep(pause() % 4000);
      }
    };
  };
  const pid_t first = Spawn(copy(1), 60);
  const pid_t second = Spawn(copy(2), 60);
  ExpectEndsWell(first);
  ExpectEndsWell(second);
  SettingsStore store = Open();
  for (int number : {1, 2}) {
    for (int i = 0; i < kValues; ++i) {
      EXPECT_EQ(store.ReadInteger("Copy-" + std::to_string(number), "V" + std::to_string(i), -1), i)
          << number << " " << i;
    }
  }
  const std::int32_t shared = store.ReadInteger("", "Shared", -1);
  EXPECT_TRUE(shared == 1000 + kValues - 1 || shared == 2000 + kValues - 1) << shared;

  InChild([&] { Open().WriteInteger("", "Shared", 1); });
  InChild([&] { Open().WriteInteger("", "Shared", 2); });
  EXPECT_EQ(store.ReadInteger("", "Shared", -1), 2);
}

// The program's own per-user files lie beside the settings, below the folder that stands
// for every per-user folder; each is replaced whole, a name is never a path, and what is
// not a regular file of a bounded size reads as nothing, without being waited on.
TEST_F(DesktopStore, PerUserFilesAreWholeFilesOfTheirOwnBesideTheSettings) {
  const fs::path kept = DesktopUserFile(dir_.string(), "kept-game");
  EXPECT_EQ(kept, Folder() / "Kelto Solitaire" / "kept-game");
  auto store = MakeDesktopSettings(dir_.string());
  EXPECT_FALSE(store->ReadUserFile("kept-game").has_value());
  EXPECT_TRUE(store->WriteUserFile("kept-game", "one\n"));
  EXPECT_TRUE(store->WriteUserFile("kept-game", "two\n"));
  EXPECT_EQ(MakeDesktopSettings(dir_.string())->ReadUserFile("kept-game"), "two\n");
  EXPECT_EQ(Names(kept.parent_path()), std::vector<std::string>{"kept-game"});
  store->RemoveUserFile("kept-game");
  EXPECT_FALSE(store->ReadUserFile("kept-game").has_value());

  for (const char* name : {"", "../kept-game", "a/b", "kept game", "."}) {
    EXPECT_FALSE(store->WriteUserFile(name, "x\n")) << name;
    EXPECT_FALSE(store->ReadUserFile(name).has_value()) << name;
  }
  EXPECT_FALSE(store->WriteUserFile("kept-game", std::string(LargestUserFile + 1, 'x')));
  EXPECT_TRUE(Names(kept.parent_path()).empty());

  struct Odd {
    const char* name;
    std::function<void()> make;
  };
  const Odd odds[] = {
      {"FIFO", [&] { ASSERT_EQ(::mkfifo(kept.c_str(), 0644), 0); }},
      {"link to /dev/zero", [&] { fs::create_symlink("/dev/zero", kept); }},
      {"folder", [&] { fs::create_directory(kept); }},
      {"too large", [&] { std::ofstream(kept) << std::string(LargestUserFile + 1, 'x'); }},
  };
  for (const Odd& odd : odds) {
    SCOPED_TRACE(odd.name);
    std::error_code ignored;
    fs::remove_all(kept, ignored);
    odd.make();
    InChild([&] { EXPECT_FALSE(MakeDesktopSettings(dir_.string())->ReadUserFile("kept-game")); },
            10);
  }
}

TEST_F(DesktopStore, AFailedWriteOfAPerUserFileKeepsWhatWasThere) {
  auto store = MakeDesktopSettings(dir_.string());
  ASSERT_TRUE(store->WriteUserFile("kept-game", "kept\n"));
  const fs::path kept = DesktopUserFile(dir_.string(), "kept-game");
  InChild([&] {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{64, 64};
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    EXPECT_FALSE(
        MakeDesktopSettings(dir_.string())->WriteUserFile("kept-game", std::string(100, 'x')));
  });
  EXPECT_EQ(Bytes(kept), "kept\n");
  EXPECT_EQ(Names(kept.parent_path()), std::vector<std::string>{"kept-game"});
}

// Without a folder given, the per-user files go where the desktop keeps state.
TEST_F(DesktopStore, PerUserFilesGoBelowTheDesktopsStateFolder) {
  InChild([&] {
    ::setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
    ::setenv("XDG_STATE_HOME", (dir_ / "state").c_str(), 1);
    EXPECT_TRUE(MakeDesktopSettings()->WriteUserFile("kept-game", "here\n"));
    EXPECT_EQ(Bytes(dir_ / "state/Orvane/Kelto Solitaire/kept-game"), "here\n");
  });
}

// The data files (the statistics) go where the desktop keeps data, each of the program's
// own; with a folder given, they lie below it beside the others.
TEST_F(DesktopStore, DataFilesGoBelowTheDesktopsDataFolder) {
  InChild([&] {
    ::setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
    ::setenv("XDG_STATE_HOME", (dir_ / "state").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (dir_ / "data").c_str(), 1);
    auto store = MakeDesktopSettings();
    SettingsBackend& data = store->DataFiles();
    EXPECT_TRUE(data.WriteUserFile("statistics", "counted\n"));
    EXPECT_TRUE(store->WriteUserFile("statistics", "kept\n"));
    EXPECT_EQ(Bytes(dir_ / "data/Orvane/Kelto Solitaire/statistics"), "counted\n");
    EXPECT_EQ(Bytes(dir_ / "state/Orvane/Kelto Solitaire/statistics"), "kept\n");
    EXPECT_EQ(data.UserFilePath("statistics"),
              (dir_ / "data/Orvane/Kelto Solitaire/statistics").string());
    EXPECT_TRUE(data.RenameUserFile("statistics", "statistics-damaged"));
    EXPECT_EQ(data.ReadUserFile("statistics-damaged"), "counted\n");
    EXPECT_NE(data.LockUserFile("statistics-lock"), nullptr);
    // The data files' backend holds the same settings.
    data.Set("", "Shared", "1");
    EXPECT_EQ(store->Get("", "Shared"), "1");
  });
  auto given = MakeDesktopSettings(dir_.string());
  EXPECT_TRUE(given->DataFiles().WriteUserFile("statistics", "beside\n"));
  EXPECT_EQ(given->ReadUserFile("statistics"), "beside\n");
}

// A per-user file the user may not write is never replaced, nor made writable; one that
// may be keeps its mode.
TEST_F(DesktopStore, AReadOnlyPerUserFileIsNotReplaced) {
  auto store = MakeDesktopSettings(dir_.string());
  ASSERT_TRUE(store->WriteUserFile("statistics", "mine\n"));
  const fs::path file = DesktopUserFile(dir_.string(), "statistics");
  fs::permissions(file, fs::perms::owner_read | fs::perms::group_read);
  EXPECT_FALSE(store->WriteUserFile("statistics", "over\n"));
  EXPECT_FALSE(store->DataFiles().WriteUserFile("statistics", "over\n"));
  EXPECT_EQ(Bytes(file), "mine\n");
  EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::group_read);
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_TRUE(store->WriteUserFile("statistics", "again\n"));
  EXPECT_EQ(Bytes(file), "again\n");
  EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

}  // namespace
}  // namespace kelto
