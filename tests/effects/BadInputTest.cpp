// dozerid given what it cannot work with: every case ends with a message that says what is
// wrong and a non-zero exit, and leaves every file as it was: no output, not even a partial
// one, and the input, the preferences and the batch sets untouched.
#include "Fixtures.h"
#include "RunCommand.h"
#include "VipsSupport.h"

#include <gtest/gtest.h>
#include <vips/vips.h>

#include <filesystem>
#include <functional>
#include <map>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Outcome = CommandOutcome;
using fixtures::Bytes;

// Starts with a space so it can be appended straight after the other arguments.
const char* const kWarmLight = " --module \"Vireo Palette 2\" --set \"Warm And Cool\" --effect \"Warm Light\"";

// Every file below root with its contents.
std::map<std::string, Bytes> FilesBelow(const fs::path& root)
{
    // Keys are paths relative to root. Two snapshots taken before and after a run compare equal
    // only if the same files exist with the same bytes.
    std::map<std::string, Bytes> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        // Folders themselves are not recorded, only the regular files inside them.
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), root).string()] = fixtures::ReadFile(entry.path().string());
    }
    return files;
}

// An image of the samples given, written by libvips in the format of path's extension.
void WriteVipsImage(const std::string& path, const void* samples, std::size_t size, int bands, VipsBandFormat format,
    VipsInterpretation interpretation)
{
    platform::EnsureVips();
    // Makes a 2 x 1 pixel image from a copy of the samples. size must be 2 * bands samples: the
    // CMYK case passes 8 bytes for 4 bands, the float case 2 floats for 1 band.
    platform::VipsImagePtr image(vips_image_new_from_memory_copy(samples, size, 2, 1, bands, format));
    // Sets the interpretation after creation, so the saver writes the colour space the case is
    // about.
    image->Type = interpretation;
    // An ASSERT in a void helper returns only from the helper. The calling lambda still returns
    // its arguments and the run goes ahead.
    ASSERT_EQ(vips_image_write_to_file(image.get(), path.c_str(), nullptr), 0) << platform::TakeVipsError();
}

// A run that must be refused: prepare writes its files and gives the arguments; message is
// what the refusal must say.
struct RefusedRun {
    // Shown by SCOPED_TRACE so a failure names its case.
    const char* name;
    std::function<std::string()> prepare;
    const char* message;
};

// Checks that refused runs leave everything untouched. Every check snapshots the whole scratch
// folder, including the config folder, before and after the run.
class BadInputTest : public ::testing::Test {
protected:
    // Gives each test what a user would already have: preferences written by a successful earlier
    // run, and a saved batch set in the config folder. A failing run must leave both as they were.
    void SetUp() override
    {
        fs::create_directories(scratch.Path("out"));
        fixtures::Image picture = fixtures::Pattern(120, 80, 3, 8, false);
        picture.ppi = 300;
        photo = scratch.Path("photo.png");
        fixtures::WriteImage(photo, picture, false);
        // What a user has before the failing run: preferences from an earlier run and a batch set.
        const Outcome earlier = Dozerid("apply " + photo + " -o " + scratch.Path("earlier.png") + kWarmLight);
        ASSERT_EQ(earlier.status, 0) << earlier.output;
        // Only the earlier output is removed; the preferences that run left stay in the snapshot.
        fs::remove(scratch.Path("earlier.png"));
        fs::create_directories(scratch.Path("config/Norvane Dozerid Batch Sets"));
        fixtures::WriteFile(scratch.Path("config/Norvane Dozerid Batch Sets/Web.vrs"),
            Text("Vireo Palette 2\tWarm And Cool\tWarm Light\n"));
    }

    static Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

    // prefix goes in front of env, so a shell command such as trap, ulimit or setpriv applies to
    // the run.
    Outcome Dozerid(const std::string& arguments, const std::string& prefix = "")
    {
        return RunCommand(prefix + "env -u DISPLAY -u WAYLAND_DISPLAY XDG_CONFIG_HOME=" + scratch.Path("config")
            + " " + DOZERID_PATH + " --plugins " + PLUGINS_DIR + " " + arguments);
    }

    // Runs dozerid with the arguments made by prepare (after it has written its files) and
    // expects the failure to be explained by message and to have changed no file at all.
    Outcome ExpectRefusedWithNothingChanged(const std::function<std::string()>& prepare, const std::string& message,
        const std::string& prefix = "", int status = 1)
    {
        // prepare runs before the snapshot, so the files it writes count as "before" and only the
        // program's own changes are compared.
        const std::string arguments = prepare();
        const std::map<std::string, Bytes> before = FilesBelow(scratch.Path(""));
        const Outcome run = Dozerid(arguments, prefix);
        EXPECT_EQ(run.status, status) << run.output;
        EXPECT_NE(run.output.find(message), std::string::npos) << "expected \"" << message << "\" in\n" << run.output;
        EXPECT_TRUE(FilesBelow(scratch.Path("")) == before) << "a file was written, changed or removed";
        return run;
    }

    // count is deduced from the array passed in, so any number of cases can be given without a
    // separate size.
    template <std::size_t count>
    void ExpectEachRefusedWithNothingChanged(const RefusedRun (&runs)[count], int status = 1, bool beforeAnyWork = false)
    {
        for (const RefusedRun& run : runs) {
            SCOPED_TRACE(run.name);
            const Outcome outcome = ExpectRefusedWithNothingChanged(run.prepare, run.message, "", status);
            // Output with no "  load " line is taken to mean no picture was opened before the
            // refusal.
            if (beforeAnyWork) {
                EXPECT_EQ(outcome.output.find("  load "), std::string::npos) << "no picture was opened:\n"
                                                                            << outcome.output;
            }
        }
    }

    fixtures::ScratchFolder scratch;
    std::string photo;
};

TEST_F(BadInputTest, ImagesThatCannotBeWorkedOnAreRefused)
{
    const std::string out = " -o " + scratch.Path("out/result.png") + kWarmLight;
    const RefusedRun cases[] = {
        {"truncated JPEG",
            [&] {
                const std::string whole = scratch.Path("whole.jpg");
                fixtures::WriteImage(whole, fixtures::Pattern(120, 80, 3, 8, false), false);
                const Bytes bytes = fixtures::ReadFile(whole);
                // Keeps the first half of the file's bytes; the size is cast to ptrdiff_t for the
                // iterator arithmetic.
                fixtures::WriteFile(scratch.Path("cut.jpg"), Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 2)));
                return "apply " + scratch.Path("cut.jpg") + out;
            },
            "damaged or truncated"},
        {"CMYK TIFF",
            [&] {
                const uint8_t cmyk[] = {0, 64, 128, 255, 10, 20, 30, 40};
                WriteVipsImage(scratch.Path("print.tif"), cmyk, sizeof cmyk, 4, VIPS_FORMAT_UCHAR,
                    VIPS_INTERPRETATION_CMYK);
                return "apply " + scratch.Path("print.tif") + out;
            },
            "works on RGB and Grayscale documents; \"print.tif\" is CMYK"},
        {"Lab TIFF",
            [&] {
                // L from 0 to 32767, a and b signed: 16-bit Lab as TIFF keeps it.
                const int16_t lab[] = {16384, 1000, -1000, 26000, 0, 2000};
                WriteVipsImage(
                    scratch.Path("lab.tif"), lab, sizeof lab, 3, VIPS_FORMAT_SHORT, VIPS_INTERPRETATION_LABS);
                return "apply " + scratch.Path("lab.tif") + out;
            },
            "works on RGB and Grayscale documents; \"lab.tif\" is Lab"},
        {"32-bit float image",
            [&] {
                const float gray[] = {0.5f, 0.25f};
                WriteVipsImage(scratch.Path("float.tif"), gray, sizeof gray, 1, VIPS_FORMAT_FLOAT,
                    VIPS_INTERPRETATION_B_W);
                return "apply " + scratch.Path("float.tif") + out;
            },
            "unsupported sample format (32-bit float"},
        {"30000 x 30000 pixels",
            [&] {
                fixtures::WriteFile(scratch.Path("huge.png"), fixtures::PlainPng(30000, 30000));
                return "apply " + scratch.Path("huge.png") + out;
            },
            "the image is too large (30000 x 30000 pixels"},
        {"a JPEG of a few hundred bytes claiming 9000 x 9000 pixels",
            [&] {
                fixtures::WriteImage(scratch.Path("small.jpg"), fixtures::Pattern(16, 16, 3, 8, false), false);
                // The small JPEG's bytes are reused with a stated size of 9000 x 9000, far more
                // pixels than its few hundred bytes can hold.
                fixtures::WriteFile(scratch.Path("claims.jpg"),
                    fixtures::WithFrameSize(fixtures::ReadFile(scratch.Path("small.jpg")), 9000, 9000));
                return "apply " + scratch.Path("claims.jpg") + out;
            },
            "damaged or truncated image file (it holds"},
    };
    // The defaults apply here: exit status 1, and no check that loading was skipped.
    ExpectEachRefusedWithNothingChanged(cases);
}

TEST_F(BadInputTest, BatchesAndRecordingsNamingWhatIsNotThereAreRefused)
{
    const std::string out = " -o " + scratch.Path("out/result.png");
    const std::string recorded = scratch.Path("recorded.json");
    // Makes a real recording first; the cases below edit copies of its text.
    const Outcome record = Dozerid("apply " + photo + " -o " + scratch.Path("recorded.png") + " --record " + recorded
        + kWarmLight);
    ASSERT_EQ(record.status, 0) << record.output;
    const Bytes recording = fixtures::ReadFile(recorded);
    const std::string text(recording.begin(), recording.end());
    // Replaces only the first occurrence of from in the recording's text; the original text is
    // left as it is for the other cases.
    const auto rewritten = [&](const std::string& from, const std::string& to) {
        std::string changed = text;
        const std::size_t at = changed.find(from);
        EXPECT_NE(at, std::string::npos) << from << " in " << text;
        return changed.replace(at, from.size(), to);
    };
    const RefusedRun cases[] = {
        {"batch set with an effect that does not exist",
            [&] {
                fixtures::WriteFile(scratch.Path("gone.vrs"),
                    Text("Vireo Palette 2\tWarm And Cool\tWarm Light\nVireo Palette 2\tWarm And Cool\tScorching\n"));
                return "apply " + photo + out + " --batch " + scratch.Path("gone.vrs");
            },
            "The effect Vireo Palette 2/Warm And Cool/Scorching is not available for this image."},
        {"batch set with a mask mode no entry has",
            [&] {
                // The last field is the mask mode. Its value 7 is neither of the two modes the
                // message names.
                fixtures::WriteFile(scratch.Path("masked.vrs"),
                    Text("Vireo Palette 2\tWarm And Cool\tWarm Light\t(x)\t0\t0\t0\t0\t0\tn\t7\n"));
                return "apply " + photo + out + " --batch " + scratch.Path("masked.vrs");
            },
            "masked.vrs cannot be read: line 1: the mask mode 7 is not 1 (show) or 2 (hide)."},
        {"recording from another version of the file format",
            [&] {
                // Only the format number changes, so the refusal comes from the version alone.
                fixtures::WriteFile(scratch.Path("v9.json"), Text(rewritten("\"dozeridActions\": 1", "\"dozeridActions\": 9")));
                return "replay " + scratch.Path("v9.json") + " " + photo + out;
            },
            "not a recorded action file of this version"},
        {"recording of an effect another version of the module had",
            [&] {
                fixtures::WriteFile(scratch.Path("old.json"), Text(rewritten("\"Warm Light\"", "\"Warm Glow\"")));
                return "replay " + scratch.Path("old.json") + " " + photo + out;
            },
            "The effect Vireo Palette 2/Warm And Cool/Warm Glow is not available for this image."},
    };
    ExpectEachRefusedWithNothingChanged(cases);
}

TEST_F(BadInputTest, DamagedRecordingsAreRefusedAsAWhole)
{
    const std::string out = " -o " + scratch.Path("out/result.png");
    // Wraps entries in a one-step recording whose effect list is exactly entries, and returns the
    // replay command for it.
    const auto recording = [&](const std::string& name, const std::string& entries) {
        fixtures::WriteFile(scratch.Path(name),
            Text(R"({"dozeridActions": 1, "steps": [{"event": "Vireo Palette 2", "descriptor": {"VRAL": {"VlLs": [)"
                + entries + "]}}}]}"));
        return "replay " + scratch.Path(name) + " " + photo + out;
    };
    // A well-formed entry. Placing it before a bad one checks that the whole batch is refused, not
    // just the bad entry skipped.
    const std::string warmLight = R"({"Objc": ["VRA ", {"VRMd": {"TEXT": "Vireo Palette 2"},
        "VRSt": {"TEXT": "Warm And Cool"}, "VRAc": {"TEXT": "Warm Light"}}]})";
    const RefusedRun cases[] = {
        {"an entry that is not an effect", [&] { return recording("number.json", R"({"long": 1})"); },
            "entry 1 of 1 of the batch is damaged (it is not an effect)"},
        {"a good entry and a bad one", [&] { return recording("mixed.json", warmLight + R"(, {"TEXT": "x"})"); },
            "entry 2 of 2 of the batch is damaged (it is not an effect)"},
        {"a width no picture can have",
            [&] {
                // 1e12 pixels is a width no picture can have; the message shows it as 1e+12.
                return recording("wide.json", R"({"Objc": ["VRA ", {"VRMd": {"TEXT": "Vireo Palette 2"},
                    "VRSt": {"TEXT": "Warm And Cool"}, "VRAc": {"TEXT": "Warm Light"},
                    "Wdth": {"UntF": ["#Pxl", 1e12]}}]})");
            },
            "entry 1 of 1 of the batch is damaged (its width of 1e+12 pixels is no size)"},
    };
    ExpectEachRefusedWithNothingChanged(cases);
}

TEST_F(BadInputTest, RunsThatWouldApplyNoEffectAreRefused)
{
    const std::string out = " -o " + scratch.Path("out/result.png");
    const auto batch = [&](const std::string& name, const std::string& text) {
        fixtures::WriteFile(scratch.Path(name), Text(text));
        return "apply " + photo + out + " --batch " + scratch.Path(name);
    };
    const RefusedRun cases[] = {
        {"an empty batch set", [&] { return batch("empty.vrs", ""); }, "empty.vrs names no effect"},
        {"a batch set that starts with an empty line",
            [&] { return batch("gap.vrs", "\nVireo Palette 2\tWarm And Cool\tWarm Light\n"); },
            "gap.vrs names no effect"},
        {"a text file of other lines", [&] { return batch("notes.vrs", "one line\nand another\n"); },
            "notes.vrs names no effect"},
        {"a folder",
            [&] {
                // The .vrs name is given to a folder, so only the file's kind can cause the
                // refusal.
                fs::create_directories(scratch.Path("folder.vrs"));
                return "apply " + photo + out + " --batch " + scratch.Path("folder.vrs");
            },
            "folder.vrs is not a batch set: it is a folder."},
        {"a binary file",
            [&] {
                // Building the string with an explicit length keeps the zero byte inside the text;
                // a plain const char* would end the string at that byte. The - 1 drops the
                // terminating zero.
                static const char bytes[] = "Vireo\0\x01\x02\tPalette\tX\n";
                return batch("binary.vrs", std::string(bytes, sizeof bytes - 1));
            },
            "binary.vrs is not a batch set: it is not text."},
        {"a recording without steps",
            [&] {
                fixtures::WriteFile(scratch.Path("none.json"), Text(R"({"dozeridActions": 1, "steps": []})"));
                return "replay " + scratch.Path("none.json") + " " + photo + out;
            },
            "none.json: holds no steps, so there is nothing to replay"},
    };
    ExpectEachRefusedWithNothingChanged(cases);
}

TEST_F(BadInputTest, OutputsThatCannotBeWrittenAreRefusedBeforeAnyWork)
{
    const RefusedRun failures[] = {
        {"a folder that does not exist",
            [&] { return "apply " + photo + " -o " + scratch.Path("none/result.png") + kWarmLight; },
            "/none\" does not exist"},
        {"an extension no format has",
            [&] { return "apply " + photo + " -o " + scratch.Path("out/result.bmp") + kWarmLight; },
            "unknown file extension \".bmp\"; images are saved as .png, .jpg, .jpeg, .tif, .tiff, .webp, and "
            "layered as .ora"},
        {"a recording into a folder that does not exist",
            [&] {
                return "apply " + photo + " -o " + scratch.Path("out/result.png") + " --record "
                    + scratch.Path("none/run.json") + kWarmLight;
            },
            "/none/run.json\": the folder"},
        // Replaying and playing check their output before they open the picture, which is not there.
        {"a replay into an extension no format has",
            [&] { return "replay " + scratch.Path("any.json") + " " + scratch.Path("gone.png") + " -o "
                    + scratch.Path("out/result.bmp"); },
            "unknown file extension \".bmp\""},
        {"a play into a folder that does not exist",
            [&] { return "play gaussianBlur " + scratch.Path("gone.png") + " -o " + scratch.Path("none/result.png"); },
            "/none\" does not exist"},
    };
    // These failures must exit with 1 and open no picture.
    ExpectEachRefusedWithNothingChanged(failures, 1, true);

    // These cases are refused with exit status 2 instead of 1, and must also stop before any
    // picture is opened.
    const RefusedRun mistakes[] = {
        {"two pictures of one name into one folder",
            [&] {
                fs::create_directories(scratch.Path("a"));
                fs::create_directories(scratch.Path("b"));
                fs::copy_file(photo, scratch.Path("a/pic.png"));
                fs::copy_file(photo, scratch.Path("b/pic.png"));
                return "apply " + scratch.Path("a/pic.png") + " " + scratch.Path("b/pic.png") + " -o "
                    + scratch.Path("out") + kWarmLight;
            },
            "b/pic.png would both be written to"},
        {"two formats of one picture as layers",
            [&] {
                fs::copy_file(photo, scratch.Path("x.png"), fs::copy_options::overwrite_existing);
                fixtures::WriteImage(scratch.Path("x.jpg"), fixtures::Pattern(12, 8, 3, 8, false), false);
                // Both inputs have the base name x, so both layered results would go to out/x.ora.
                return "apply " + scratch.Path("x.png") + " " + scratch.Path("x.jpg") + " -o " + scratch.Path("out")
                    + " --layers" + kWarmLight;
            },
            "/out/x.ora"},
        {"a recording onto the picture",
            [&] { return "apply " + photo + " -o " + scratch.Path("out/result.png") + " --record " + photo + kWarmLight; },
            "would overwrite the picture"},
        {"a recording onto the result",
            [&] {
                return "apply " + photo + " -o " + scratch.Path("out/result.png") + " --record "
                    + scratch.Path("out/result.png") + kWarmLight;
            },
            "would overwrite the result"},
    };
    // Same checks as above, with status 2.
    ExpectEachRefusedWithNothingChanged(mistakes, 2, true);
}

TEST_F(BadInputTest, AnOutputFolderThatCannotTakeTheFileLeavesNothingBehind)
{
    // The read-only folder keeps out anyone but the superuser, so the superuser runs the
    // program as nobody; the full disk is a file size limit, which makes writes fail as a
    // full disk does (with the limit's signal ignored, as a shell passes it on).
    fs::permissions(scratch.Path(""), fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read
            | fs::perms::others_exec,
        fs::perm_options::add);
    // Replaces out's mode with read and search only, with no write bit for anyone.
    fs::permissions(scratch.Path("out"), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read
            | fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    // Only when running as root, setpriv runs the program as uid and gid 65534 with no extra
    // groups. Otherwise the folder's mode alone refuses the write.
    const std::string asSomeoneElse = geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
    const Outcome readOnly = ExpectRefusedWithNothingChanged(
        [&] { return "apply " + photo + " -o " + scratch.Path("out/result.png") + kWarmLight; },
        "/out\" cannot be written to (permission denied)", asSomeoneElse);
    EXPECT_EQ(readOnly.output.find("  load "), std::string::npos) << "refused before any work:\n" << readOnly.output;
    // Gives the owner full rights on out again, so the second case runs against a writable folder.
    fs::permissions(scratch.Path("out"), fs::perms::owner_all, fs::perm_options::add);

    // ulimit -f 0 sets the file size limit to zero. With the XFSZ signal ignored by trap, a write
    // past the limit fails with "File too large" instead of killing the process.
    ExpectRefusedWithNothingChanged(
        [&] { return "apply " + photo + " -o " + scratch.Path("out/result.png") + kWarmLight; },
        "File too large", "trap '' XFSZ; ulimit -f 0; ");
}

} // namespace
