// The run log's save test at the end of a successful run, and the dump of the document,
// its layers and channels that follows when the save fails.
#include "run/SaveCheck.h"
#include "CollectingLog.h"
#include "PlatformFixture.h"
#include "Terminology.h"
#include "TestFolder.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

namespace {

namespace fs = std::filesystem;

using platform::ActionDescriptor;
using platform::FourCharCode;
using Lines = std::vector<std::string>;

// Points TMPDIR at folder for its lifetime.
class TemporaryFolderSetting {
public:
    // Remembers any existing TMPDIR value before pointing it at folder.
    explicit TemporaryFolderSetting(const fs::path& folder)
    {
        if (const char* value = std::getenv("TMPDIR"))
            previous = value;
        Set(folder.string());
    }
    // Puts back the earlier value, or removes the variable if there was none, so later tests see
    // the environment they started with.
    ~TemporaryFolderSetting()
    {
        if (previous.has_value())
            setenv("TMPDIR", previous->c_str(), 1);
        else
            unsetenv("TMPDIR");
    }
    // Tests can repoint TMPDIR later in their run, as the failure test does.
    void Set(const std::string& folder) { setenv("TMPDIR", folder.c_str(), 1); }

private:
    // Empty when TMPDIR was unset at construction.
    std::optional<std::string> previous;
};

class SaveCheckTest : public PlatformFixture {
protected:
    // folder is declared before temporary, so it is built first and is ready when TMPDIR is
    // pointed at it.
    SaveCheckTest()
        : folder(FreshTestFolder("dozerid-save-check"))
        , temporary(folder)
    {
    }
    ~SaveCheckTest() override { fs::remove_all(folder); }

    const fs::path folder;
    TemporaryFolderSetting temporary;
    CollectingLog log {true};
};

TEST_F(SaveCheckTest, ACopyIsSavedToANewTemporaryFileThatIsRemoved)
{
    platform::Document& document = OpenDocument(3, 2, 72);
    // The host's save, watched: what it was asked and what it wrote.
    platform::Command save;
    fs::path written;
    uintmax_t writtenSize = 0;
    // The replacement first calls the command that AddCommand returned, so the save still writes
    // the file, and the wrapper then checks the path, format, copy flag and silent dialog option.
    save = host.AddCommand(FourCharCode("save"),
        [&](platform::Host& h, const ActionDescriptor& parameters, PIDialogPlayOptions options,
            ActionDescriptor& result) {
            save(h, parameters, options, result);
            written = parameters.Get<platform::AliasValue>(FourCharCode("In  "))->path;
            // The size is read inside the handler because the file is gone by the time LogSaveTest
            // returns.
            writtenSize = fs::file_size(written);
            EXPECT_EQ(
                parameters.Get<platform::ObjectValue>(FourCharCode("As  "))->classID, FourCharCode("Pht3"));
            EXPECT_TRUE(*parameters.Get<bool>(FourCharCode("Cpy ")));
            EXPECT_EQ(options, plugInDialogSilent);
        });

    EXPECT_TRUE(LogSaveTest());
    EXPECT_EQ(log.lines, Lines {"    Save test: success"});
    EXPECT_EQ(written.parent_path(), folder);
    const std::string name = written.filename().string();
    EXPECT_TRUE(name.starts_with("DODadoroz.psd-") && name.ends_with(".ora")) << name;
    EXPECT_GT(writtenSize, 0u) << "the host wrote the file it was given, not one beside it";
    EXPECT_TRUE(fs::is_empty(folder)) << "the file is removed";
    // The document keeps its title because the save was made as a copy.
    EXPECT_EQ(document.title, "test.png") << "a copy was saved";
}

TEST_F(SaveCheckTest, AFailureIsLoggedWithItsCodeAndText)
{
    // Without a document the host's save fails.
    EXPECT_FALSE(LogSaveTest());
    // The host's error code and its text are logged on two lines.
    EXPECT_EQ(log.lines, (Lines {"    Save test: -1728", "there is no open document"}));
    EXPECT_TRUE(fs::is_empty(folder)) << "the file made for the save is removed as well";

    // A temporary folder that is a file: no file can be made, so there is no save.
    OpenDocument(3, 2, 72);
    const fs::path notAFolder = folder / "file";
    // TMPDIR is pointed at a plain file, so no temporary file can be made; the failure is reported
    // as -36.
    std::ofstream(notAFolder) << "x";
    temporary.Set(notAFolder.string());
    log.lines.clear();
    EXPECT_FALSE(LogSaveTest());
    EXPECT_EQ(log.lines, (Lines {"    Save test: -36", "there is no temporary folder: Not a directory"}));
}

TEST_F(SaveCheckTest, TheDumpShowsTheDocumentItsLayersAndChannels)
{
    LogDocumentDump();
    EXPECT_EQ(log.lines, Lines {"Document Info"}) << "no document: only the heading";

    platform::Document document = platform::MakeDocument(
        2, 2, platform::ColorMode::RGB, 8, [](int, int, int) { return 0; }, true);
    platform::Layer edge = document.content.layers.front();
    edge.name = "Edge";
    document.content.layers.push_back(edge);
    host.AddDocument(document);
    log.lines.clear();
    LogDocumentDump();

    // Each heading, with the first line of what follows it.
    Lines headings;
    // A line that does not start with a space is a heading; each heading is paired with its next
    // line, or with an empty string at the end.
    for (std::size_t i = 0; i < log.lines.size(); ++i) {
        if (!log.lines[i].starts_with(" ")) {
            headings.push_back(log.lines[i]);
            headings.push_back(i + 1 < log.lines.size() ? log.lines[i + 1] : "");
        }
    }
    const Lines expected = {
        "Document Info",
        "  keyTitle(typeChar) = test.png",
        "Layer 1 Info",
        "  keyName(typeChar) = Layer 0",
        "Layer 2 Info",
        "  keyName(typeChar) = Edge",
        "Channel 1 Info",
        "  keyName(typeChar) = Red",
        "Channel 2 Info",
        "  keyName(typeChar) = Green",
        "Channel 3 Info",
        "  keyName(typeChar) = Blue",
    };
    EXPECT_EQ(headings, expected);
    // Beyond the first lines, the dump must also report the layer count.
    EXPECT_NE(std::find(log.lines.begin(), log.lines.end(), "  keyNumberOfLayers(typeInteger) = 2"),
        log.lines.end());
}

} // namespace
