/*
 * Tests wxMacConfig, a wxConfigBase store that keeps preferences in a JSON file named after a
 * vendor and application inside XDG_CONFIG_HOME. SetUp points that variable at a fresh folder
 * before any store is made, so every test starts with no file. Slash-separated keys become nested
 * JSON objects, and values keep their kind. A file that cannot be parsed is set aside and the
 * defaults are used. A file that cannot be read is never written over. Several processes can write
 * at once, and a crashed write leaves nothing lost. The last tests run several forked processes
 * against one file, and the final test checks that SetDefParams and GetDefParams round-trip a
 * run's choices through the store.
 */
#include "host/Preferences.h"
#include "CollectingLog.h"
#include "TestFolder.h"
#include "VireoParams.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <wx/log.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = FreshTestFolder("dozerid-prefs");
        // The 1 overwrites any value already set, so the store's file path always falls inside
        // this test's folder.
        setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    }
    void TearDown() override { fs::remove_all(folder); }

    // Parses the store's file directly; nlohmann::json::parse throws on a missing or malformed
    // file.
    nlohmann::json File() const
    {
        std::ifstream in(folder / "com.Norvane.Dozerid.json");
        return nlohmann::json::parse(in);
    }

    fs::path folder;
};

TEST_F(PreferencesTest, NamesTheStoreAfterVendorAndApplication)
{
    wxMacConfig store("Dozerid", "Norvane");
    // The identifier is com.<vendor>.<application>. Without a vendor it is com.<application>, as
    // the last line shows.
    EXPECT_EQ(store.Identifier(), "com.Norvane.Dozerid");
    EXPECT_EQ(wxMacConfig::FileFor("com.Norvane.Dozerid"), (folder / "com.Norvane.Dozerid.json").string());
    EXPECT_EQ(wxMacConfig("Dozerid").Identifier(), "com.Dozerid");
}

TEST_F(PreferencesTest, NestedKeysMakeGroups)
{
    {
        // The store is destroyed at the end of the scope, before File() reads what was written.
        wxMacConfig store("Dozerid", "Norvane");
        EXPECT_TRUE(store.Write("/Modules/A/Last Set", "Capture"));
    }
    EXPECT_EQ(File(), nlohmann::json::parse(R"({"Modules": {"A": {"Last Set": "Capture"}}})"));

    wxMacConfig store("Dozerid", "Norvane");
    // A key with children is a group and not an entry; only the leaf is an entry.
    EXPECT_TRUE(store.HasGroup("/Modules/A"));
    EXPECT_FALSE(store.HasEntry("/Modules/A"));
    EXPECT_TRUE(store.HasEntry("/Modules/A/Last Set"));
    // The trailing slash is dropped from the path. "../B" resolves against /Modules/A to
    // /Modules/B, and the root comes back as an empty path.
    store.SetPath("/Modules/A/");
    EXPECT_EQ(store.GetPath(), "/Modules/A");
    EXPECT_EQ(store.Read("Last Set", "none"), "Capture") << "a relative key resolves below the path";
    store.SetPath("../B");
    EXPECT_EQ(store.GetPath(), "/Modules/B");
    store.SetPath("/");
    EXPECT_EQ(store.GetPath(), "");
}

TEST_F(PreferencesTest, ValuesKeepTheirKinds)
{
    wxMacConfig store("Dozerid", "Norvane");
    store.Write("Text", wxString::FromUTF8("Sharpen \u00e9dges"));
    store.Write("Flag", true);
    // 42L picks the long overload, which is stored and reported as Type_Integer.
    store.Write("Count", 42L);
    store.Write("Ratio", 2.5);

    EXPECT_EQ(store.GetEntryType("Text"), wxConfigBase::Type_String);
    EXPECT_EQ(store.GetEntryType("Flag"), wxConfigBase::Type_Boolean);
    EXPECT_EQ(store.GetEntryType("Count"), wxConfigBase::Type_Integer);
    EXPECT_EQ(store.GetEntryType("Ratio"), wxConfigBase::Type_Float);
    EXPECT_EQ(store.GetEntryType("Missing"), wxConfigBase::Type_Unknown);

    wxString text;
    bool flag = false;
    long count = 0;
    double ratio = 0;
    EXPECT_TRUE(store.Read("Text", &text));
    EXPECT_EQ(text, wxString::FromUTF8("Sharpen \u00e9dges"));
    EXPECT_TRUE(store.Read("Flag", &flag));
    EXPECT_TRUE(flag);
    EXPECT_TRUE(store.Read("Count", &count));
    EXPECT_EQ(count, 42);
    EXPECT_TRUE(store.Read("Ratio", &ratio));
    EXPECT_EQ(ratio, 2.5);

    // A value of another kind reads like a missing one: the default stays.
    bool wrongKind = true;
    EXPECT_FALSE(store.Read("Text", &wrongKind));
    EXPECT_TRUE(wrongKind);
    wxMemoryBuffer binary;
    // Binary values are refused outright, with nothing written.
    EXPECT_FALSE(store.Write("Binary", binary));
}

TEST_F(PreferencesTest, AnEntryInTheWayOfAGroupRefusesTheWrite)
{
    wxMacConfig store("Dozerid", "Norvane");
    store.Write("/Modules", "not a group");
    // /Modules already holds a string, so it cannot become a group: the write fails and the string
    // stays.
    EXPECT_FALSE(store.Write("/Modules/A/Last Set", "Capture"));
    EXPECT_EQ(store.Read("/Modules", ""), "not a group");
}

TEST_F(PreferencesTest, DeletingPrunesEmptyGroupsOnlyWhenAsked)
{
    wxMacConfig store("Dozerid", "Norvane");
    store.Write("/Modules/A/Last Set", "Capture");
    store.Write("/Modules/B/Last Set", "Output");
    // With the prune flag, emptying A removes the group. B still holds a value, so it stays.
    EXPECT_TRUE(store.DeleteEntry("/Modules/A/Last Set", true));
    EXPECT_FALSE(store.HasGroup("/Modules/A"));
    EXPECT_TRUE(store.HasGroup("/Modules/B"));
    EXPECT_TRUE(store.DeleteEntry("/Modules/B/Last Set", false));
    EXPECT_TRUE(store.HasGroup("/Modules/B")) << "without the flag the empty group stays";
    EXPECT_FALSE(store.DeleteEntry("/Modules/B", true)) << "a group is not an entry";
    EXPECT_TRUE(store.DeleteGroup("/Modules/B"));
    EXPECT_TRUE(store.HasGroup("/Modules")) << "DeleteGroup does not prune";
}

TEST_F(PreferencesTest, RenamesAndOffersNoEnumeration)
{
    wxMacConfig store("Dozerid", "Norvane");
    store.Write("/Old/Value", "x");
    EXPECT_TRUE(store.RenameEntry("/Old/Value", "/Old/New"));
    EXPECT_EQ(store.Read("/Old/New", ""), "x");
    EXPECT_FALSE(store.HasEntry("/Old/Value"));
    EXPECT_FALSE(store.RenameEntry("/Old", "/Other")) << "a group is not an entry";
    EXPECT_TRUE(store.RenameGroup("/Old", "/Other"));
    EXPECT_TRUE(store.HasEntry("/Other/New"));

    wxString name;
    long index = 0;
    // The store offers no enumeration: the first group and first entry are not found, the count is
    // 0, and DeleteAll fails and keeps the data.
    EXPECT_FALSE(store.GetFirstGroup(name, index));
    EXPECT_FALSE(store.GetFirstEntry(name, index));
    EXPECT_EQ(store.GetNumberOfEntries(), 0u);
    EXPECT_FALSE(store.DeleteAll());
    EXPECT_TRUE(store.HasEntry("/Other/New"));
}

TEST_F(PreferencesTest, AnUnreadableFileIsKeptAsideAndTheDefaultsServe)
{
    const fs::path file = folder / "com.Norvane.Dozerid.json";
    // Truncated JSON that cannot be parsed.
    std::ofstream(file) << "{\"Module\": \"Vireo Pal";
    // wxLogNull silences the warning the store logs about the unreadable file while this scope
    // lasts.
    wxLogNull quiet;
    wxMacConfig store("Dozerid", "Norvane");
    EXPECT_EQ(store.Read("Module", "default"), "default");
    std::vector<fs::path> kept;
    // The unreadable file is kept under a name containing ".unreadable-" and holds the exact
    // original bytes.
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().find(".unreadable-") != std::string::npos)
            kept.push_back(entry.path());
    }
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(FileText(kept.front()), "{\"Module\": \"Vireo Pal");
    // Writing works afterwards, because a new file replaces the one set aside.
    EXPECT_TRUE(store.Write("Module", "Vireo Palette 2"));
    EXPECT_EQ(store.Read("Module", ""), "Vireo Palette 2");
}

// Runs `check` in a child process that cannot read a file of mode 000: one of another user
// when the tests run as the superuser, who reads everything. The child's exit code is check's
// count of failed expectations.
int InChildThatCannotRead(const std::function<int()>& check)
{
    const pid_t child = fork();
    if (child == 0) {
        // setgid must come before setuid, since a process that has given up superuser rights can
        // no longer change its group. Exit code 100 means the switch failed.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(100);
        // _exit skips the parent's atexit handlers and test framework teardown inside the child,
        // and only the low 8 bits of check's result reach the parent.
        _exit(check());
    }
    int status = 0;
    waitpid(child, &status, 0);
    // 101 marks a child that did not exit normally, for example one killed by a signal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 101;
}

TEST_F(PreferencesTest, AFileThatCannotBeReadIsNeverWrittenOverAndWarnedAboutOnce)
{
    const fs::path file = folder / "com.Norvane.Dozerid.json";
    // A folder in the file's place: every read gives the default, writes are refused, one warning.
    fs::create_directories(file / "inside");
    {
        CollectingLog log;
        wxMacConfig store("Dozerid", "Norvane");
        EXPECT_EQ(store.Read("Module", "default"), "default");
        EXPECT_FALSE(store.Write("Module", "Vireo Palette 2"));
        EXPECT_EQ(store.Read("Module", "default"), "default");
        // Two reads and a refused write, yet only one line was logged.
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find("cannot be read (it is a folder)"), std::string::npos) << log.lines[0];
    }
    EXPECT_TRUE(fs::is_directory(file / "inside")) << "the folder is left as it is";
    fs::remove_all(file);

    // A file the user may not read: the other modules' choices in it stay.
    const std::string choices = R"({"Modules": {"Vireo Palette 2": {"Last Set": "Toning"}}})";
    std::ofstream(file) << choices;
    // Mode 000 on the file while its folder stays fully open, so the child could still create or
    // rename files next to it.
    fs::permissions(file, fs::perms::none);
    fs::permissions(folder, fs::perms::all);
    const int failures = InChildThatCannotRead([] {
        wxLogNull quiet;
        wxMacConfig store("Dozerid", "Norvane");
        // The result is a bitmask: 1 if a value other than the default was read, 2 if the write
        // succeeded.
        return (store.Read("Module", "default") != "default") + store.Write("Module", "Vireo Palette 2") * 2;
    });
    EXPECT_EQ(failures, 0) << "1: a value was read, 2: the file was written";
    // Restores owner access so the parent can read the file and compare it with what was written.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(FileText(file), choices);
}

TEST_F(PreferencesTest, AFileNestedFarDeeperThanPreferencesIsKeptAside)
{
    const fs::path file = folder / "com.Norvane.Dozerid.json";
    // 100000 nested brackets, far beyond any real preferences file; the store sets it aside
    // instead of reading it.
    const std::string deep = "{\"Modules\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
    std::ofstream(file) << deep;
    wxLogNull quiet;
    wxMacConfig store("Dozerid", "Norvane");
    EXPECT_EQ(store.Read("/Modules/A/Last Set", "default"), "default");
    EXPECT_TRUE(store.Write("Module", "Vireo Palette 2"));
    EXPECT_EQ(store.Read("Module", ""), "Vireo Palette 2");
    std::size_t kept = 0;
    for (const auto& entry : fs::directory_iterator(folder))
        kept += entry.path().filename().string().find(".unreadable-") != std::string::npos
            && FileText(entry.path()) == deep;
    EXPECT_EQ(kept, 1u) << "the deep file is kept aside";
}

TEST_F(PreferencesTest, AReadOnlyFileStaysReadOnly)
{
    const fs::path file = folder / "com.Norvane.Dozerid.json";
    std::ofstream(file) << "{}";
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read);
    wxMacConfig store("Dozerid", "Norvane");
    EXPECT_TRUE(store.Write("Module", "Vireo Palette 2"));
    EXPECT_EQ(store.Read("Module", ""), "Vireo Palette 2");
    // The write succeeded, yet the file keeps its read-only mode afterwards.
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::group_read);
}

TEST_F(PreferencesTest, ConcurrentWritersAndCrashedWritesLoseNothing)
{
    {
        wxMacConfig store("Dozerid", "Norvane");
        store.Write("Module", "Vireo Palette 2");
    }
    // A writer that died after writing its new file but before renaming it.
    std::ofstream(folder / "com.Norvane.Dozerid.json.999999.part") << "{\"Module\": \"half";

    // Four processes each write 25 distinct keys. All 100 keys, plus the Module written earlier,
    // must be in the final file, so no writer may replace the others' keys with its own older
    // copy.
    constexpr int kWriters = 4;
    constexpr int kWrites = 25;
    std::vector<pid_t> children;
    for (int w = 0; w < kWriters; ++w) {
        const pid_t child = fork();
        if (child == 0) {
            wxMacConfig store("Dozerid", "Norvane");
            bool ok = true;
            for (int i = 0; i < kWrites; ++i)
                ok = store.Write("/Writers/" + std::to_string(w) + "/Key " + std::to_string(i), i) && ok;
            _exit(ok ? 0 : 1);
        }
        children.push_back(child);
    }
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    wxMacConfig store("Dozerid", "Norvane");
    EXPECT_EQ(store.Read("Module", ""), "Vireo Palette 2");
    for (int w = 0; w < kWriters; ++w) {
        for (int i = 0; i < kWrites; ++i)
            EXPECT_EQ(store.ReadLong("/Writers/" + std::to_string(w) + "/Key " + std::to_string(i), -1), i);
    }
}

TEST_F(PreferencesTest, UserDefaultsSurviveARun)
{
    {
        VireoParams run;
        run.moduleName = "Vireo Final Sharpener 2";
        run.setName = "Inkjet";
        run.effectName = "Glossy";
        run.batch.Add(new VireoAction("Vireo Final Sharpener 2", "Inkjet", "Glossy", nullptr, nullptr, 2));
        // SetDefParams stores the run's choices and sets createMask on the run itself, as the
        // expectation below checks.
        SetDefParams(&run);
        EXPECT_TRUE(run.createMask) << "a single effect with a mask remembers the mask";
    }
    VireoParams next;
    // Reads the choices into a fresh VireoParams, which can only get them from the store.
    GetDefParams(&next);
    EXPECT_EQ(next.moduleName, "Vireo Final Sharpener 2");
    EXPECT_EQ(next.setName, "Inkjet");
    EXPECT_EQ(next.effectName, "Glossy");
    EXPECT_TRUE(next.createMask);
    EXPECT_FALSE(next.hideEffect);
    EXPECT_FALSE(next.showBatch);
    wxMacConfig store("Dozerid", "Norvane");
    // The last set is stored under /Modules/<module>/Last Set, and the chosen effect under
    // /Modules/<module>/<set>.
    EXPECT_EQ(store.Read("/Modules/Vireo Final Sharpener 2/Last Set", ""), "Inkjet");
    EXPECT_EQ(store.Read("/Modules/Vireo Final Sharpener 2/Inkjet", ""), "Glossy");
}

} // namespace
