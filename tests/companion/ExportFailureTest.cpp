// An export to FILE that fails, wherever it fails, leaves FILE as it was (or absent, as it was)
// and nothing beside it, and says so with the exit code and FILE's name; a name that is not a
// regular file is refused before anything is made.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "companion/ExitCodes.h"
#include "store/FileSystem.h"
#include "tests/companion/RunQuillo.h"
#include "tests/support/FaultyFileSystem.h"
#include "tests/support/PersonFiles.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Full fields, so that the export is written in several parts.
std::vector<PersonFields> FullPersons(int count) {
    std::vector<PersonFields> persons;
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        persons.push_back(
            {"Surname-" + n, "Given-" + n, "+40 721 000 " + n, "person-" + n + "@example.ro"});
    }
    return persons;
}

// The names in a folder, sorted.
std::vector<std::string> Listing(const fs::path& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<std::string> BytesOf(const TempFolder& folder, const std::string& name) {
    if (!fs::exists(folder.Path() / name)) {
        return std::nullopt;
    }
    return folder.Read(name);
}

// Whether the run's calls renamed a file over FILE.
bool Renamed(const FaultyFileSystem& files) {
    return std::any_of(files.Calls().begin(), files.Calls().end(),
                       [](const std::string& call) { return call.starts_with("rename "); });
}

const std::optional<std::string> kOlderFiles[] = {std::nullopt, "an older export\r\n"};

// Every call of an export, from the load to the folder's sync, fails once in turn: the Nth
// write of the new file, its sync, its close, the rename, the folder's sync and the rest.
TEST(ExportFailureTest, AFailureAtAnyStepLeavesTheOlderFileWholeAndNothingBeside) {
    for (const std::optional<std::string>& older : kOlderFiles) {
        SCOPED_TRACE(older ? "an older FILE" : "no older FILE");
        TempFolder folder;
        WritePersons(folder, FullPersons(500));
        const auto setUp = [&] {
            fs::remove("out.vcf");
            if (older) {
                folder.Write("out.vcf", *older);
            }
        };
        setUp();
        const std::string expected = RunQuillo({"export"}).out;
        FaultyFileSystem counting;
        ASSERT_EQ(RunQuillo({"export", "-o", "out.vcf"}, "", counting).code, kExitDone);
        ASSERT_EQ(folder.Read("out.vcf"), expected);

        // The new file is made, written in parts and synced before it takes FILE's name, and
        // the folder is synced after.
        const std::vector<std::string>& calls = counting.Calls();
        ASSERT_GE(calls.size(), 3u);
        const std::string renamed = calls[calls.size() - 2].substr(std::strlen("rename "));
        const std::string temporary = renamed.substr(0, renamed.find(' '));
        EXPECT_EQ(std::vector<std::string>(calls.end() - 3, calls.end()),
                  (std::vector<std::string>{"sync " + temporary, "rename " + temporary + " out.vcf",
                                            "sync-folder ."}));
        EXPECT_NE(std::find(calls.begin(), calls.end(), "make " + temporary), calls.end());
        EXPECT_GE(std::count(calls.begin(), calls.end(), "write " + temporary), 3)
            << "the export is written in parts";

        for (int step = 1; step <= counting.Steps(); ++step) {
            SCOPED_TRACE("step " + std::to_string(step));
            setUp();
            FaultyFileSystem faulty;
            faulty.failStep = step;
            const QuilloRun run = RunQuillo({"export", "-o", "out.vcf"}, "", faulty);
            EXPECT_EQ(faulty.OpenFiles(), 0u);
            EXPECT_EQ(Listing(folder.Path()),
                      (Renamed(faulty) || older ? std::vector<std::string>{"database", "out.vcf"}
                                                : std::vector<std::string>{"database"}))
                << "nothing is left beside FILE";
            const std::optional<std::string> now = BytesOf(folder, "out.vcf");
            if (!Renamed(faulty)) {
                EXPECT_EQ(run.code, kExitStoreError) << run.err;
                EXPECT_EQ(now, older);
            } else if (run.code != kExitDone) {
                EXPECT_EQ(run.code, kExitStoreError) << run.err;
                EXPECT_EQ(SummaryOf(run),
                          "Export esuat: out.vcf a fost scris, dar dosarul lui nu "
                          "poate fi sincronizat: " +
                              FileSystem::Reason(kErrorIoDevice) + ".");
                EXPECT_EQ(now, expected) << "the rename is done; only its sync failed";
            } else {
                EXPECT_EQ(now, expected);
            }
        }
    }
}

struct NotAFileCase {
    const char* name;
    std::vector<std::string> arguments;
    const char* file;
    void (*make)();  // what is put under the name first, or nullptr
};

const NotAFileCase kNotAFile[] = {
    {"a_device", {"export"}, "/dev/full", nullptr},
    {"a_device_for_csv", {"export", "--format", "csv"}, "/dev/full", nullptr},
    {"a_pipe", {"export"}, "pipe", [] { ASSERT_EQ(::mkfifo("pipe", 0644), 0); }},
    {"a_folder", {"export"}, "folder", [] { fs::create_directory("folder"); }},
    {"a_link_to_a_device", {"export"}, "link", [] { fs::create_symlink("/dev/full", "link"); }},
};

// Nothing is made beside it (never a file in /dev renamed over a device), and it stays what it
// was.
TEST(ExportFailureTest, ANameThatIsNotARegularFileIsRefusedBeforeAnythingIsMade) {
    const std::vector<std::string> devices = Listing("/dev");
    for (const NotAFileCase& c : kNotAFile) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        WritePersons(folder, FullPersons(3));
        if (c.make != nullptr) {
            c.make();
        }
        const std::vector<std::string> before = Listing(folder.Path());
        const auto kindBefore = fs::status(c.file).type();
        std::vector<std::string> arguments = c.arguments;
        arguments.insert(arguments.end(), {"-o", c.file});
        FaultyFileSystem faulty;
        const QuilloRun run = RunQuillo(arguments, "", faulty);
        EXPECT_EQ(run.code, kExitStoreError);
        EXPECT_EQ(SummaryOf(run), std::string("Export esuat: ") + c.file +
                                      " nu este un fisier obisnuit (ci un dosar, un dispozitiv "
                                      "sau o conducta); nimic nu a fost scris.");
        EXPECT_EQ(Listing(folder.Path()), before);
        EXPECT_EQ(Listing("/dev"), devices);
        EXPECT_EQ(fs::status(c.file).type(), kindBefore);
        EXPECT_EQ(faulty.Calls(), std::vector<std::string>{}) << "nothing is made or changed";
    }
}

// A small file system of its own, mounted for the test and unmounted after it.
class SmallFileSystem {
  public:
    explicit SmallFileSystem(const char* folder) : m_folder(folder) {
        fs::create_directory(m_folder);
        m_mounted = ::mount("tmpfs", m_folder, "tmpfs", 0, "size=64k") == 0;
        m_error = errno;
    }
    ~SmallFileSystem() {
        if (m_mounted) {
            ::umount(m_folder);
        }
    }
    bool Mounted() const { return m_mounted; }
    const char* Error() const { return std::strerror(m_error); }

  private:
    const char* m_folder;
    bool m_mounted = false;
    int m_error = 0;
};

// Fills the file system the file is on: as many bytes as it takes, or all it has room for
// when `bytes` is 0.
void Fill(const char* file, std::size_t bytes) {
    const int fd = ::open(file, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    const std::string block(4096, 'x');
    for (std::size_t written = 0; bytes == 0 || written < bytes; written += block.size()) {
        if (::write(fd, block.data(), block.size()) != static_cast<ssize_t>(block.size())) {
            break;
        }
    }
    ::close(fd);
}

struct FullDiskCase {
    const char* name;
    int persons;
    std::size_t filler;  // 0: all the room there is
};

// A small export is written whole at the end, where a buffering writer finds the full disk
// only as it renames; a large one finds it part of the way.
const FullDiskCase kFullDisks[] = {
    {"a_small_export_on_a_full_disk", 40, 0},
    {"a_large_export_that_fills_the_disk", 500, 16 * 1024},
};

// A real full disk, with no fault layer.
TEST(ExportFailureTest, AFullFileSystemLeavesTheOlderFileByteForByte) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "mounting a small file system needs root";
    }
    TempFolder folder;
    const SmallFileSystem small("small");
    if (!small.Mounted()) {
        GTEST_SKIP() << "no small file system: " << small.Error();
    }
    for (const FullDiskCase& c : kFullDisks) {
        for (const std::optional<std::string>& older : kOlderFiles) {
            SCOPED_TRACE(std::string(c.name) + (older ? " over an older FILE" : ""));
            WritePersons(folder, FullPersons(c.persons));
            fs::remove("small/out.vcf");
            fs::remove("small/filler");
            if (older) {
                folder.Write("small/out.vcf", *older);
            }
            Fill("small/filler", c.filler);
            const QuilloRun run = RunQuillo({"export", "-o", "small/out.vcf"});
            EXPECT_EQ(run.code, kExitStoreError);
            EXPECT_EQ(SummaryOf(run), "Export esuat: small/out.vcf nu poate fi scris: " +
                                          FileSystem::Reason(kErrorDiskFull) + ".");
            EXPECT_EQ(BytesOf(folder, "small/out.vcf"), older);
            const std::vector<std::string> left =
                older ? std::vector<std::string>{"filler", "out.vcf"}
                      : std::vector<std::string>{"filler"};
            EXPECT_EQ(Listing("small"), left);
        }
    }
}

}  // namespace
