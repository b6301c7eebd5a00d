#include "ExifText.h"

#include "Fixtures.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Piece {
    int tag;
    std::string value;
};

// Splits the text the way its consumers read it: pieces between carriage returns, each
// scanned with "EXIF tag 1%d".
std::vector<Piece> Pieces(const std::string& text)
{
    std::vector<Piece> pieces;
    std::size_t start = 0;
    while (start <= text.size() && !text.empty()) {
        std::size_t end = text.find('\r', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string piece = text.substr(start, end - start);
        int tag = -1;
        int consumed = 0;
        EXPECT_EQ(std::sscanf(piece.c_str(), "EXIF tag 1%d%n", &tag, &consumed), 1) << piece;
        pieces.push_back({tag, piece.substr(std::min<std::size_t>(piece.size(), consumed + 1))});
        start = end + 1;
    }
    return pieces;
}

TEST(ExifText, ListsTheTagsOfAllThreeIfdsInAscendingOrder)
{
    for (const bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
        const fixtures::Bytes block = fixtures::CameraExif(bigEndian);
        const std::vector<Piece> pieces = Pieces(platform::ExifText(block));
        // The GPS IFD's version tag (0), Make (271), the two IFD links, then the Exif IFD's tags.
        ASSERT_EQ(pieces.size(), 6u);
        const int tags[] = {0, 271, 33434, 34665, 34853, 34867};
        for (std::size_t i = 0; i < pieces.size(); ++i)
            EXPECT_EQ(pieces[i].tag, tags[i]);
        EXPECT_EQ(pieces[0].value, "(4 bytes)");
        EXPECT_EQ(pieces[1].value, "Dozerid Camera");
        EXPECT_EQ(pieces[2].value, "1/125");
        EXPECT_EQ(pieces[5].value, "400");
    }
}

TEST(ExifText, WritesEachKindOfValue)
{
    fixtures::TiffBuilder tiff;
    tiff.Shorts(0, 258, {8, 8, 16});
    tiff.Longs(0, 256, {4000});
    tiff.Ascii(0, 305, "line\rbreak\tand tab");
    tiff.Shorts(0, 320, std::vector<uint16_t>(9, 1));
    const std::vector<Piece> pieces = Pieces(platform::ExifText(tiff.Build()));
    ASSERT_EQ(pieces.size(), 4u);
    EXPECT_EQ(pieces[0].value, "4000");
    EXPECT_EQ(pieces[1].value, "8 8 16");
    EXPECT_EQ(pieces[2].value, "line break and tab") << "control characters would split or garble pieces";
    EXPECT_EQ(pieces[3].value, "(18 bytes)") << "long lists are summarised";
}

TEST(ExifText, SurvivesDamagedBlocks)
{
    const fixtures::Bytes whole = fixtures::CameraExif();
    // Every shorter block: the walker must stay inside it and list only what it can read.
    for (std::size_t size = 0; size < whole.size(); ++size) {
        const fixtures::Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
        for (const Piece& piece : Pieces(platform::ExifText(cut)))
            EXPECT_GE(piece.tag, 0) << "size " << size;
    }

    EXPECT_EQ(platform::ExifText(fixtures::Bytes {'X', 'X', 42, 0, 8, 0, 0, 0}), "");

    // Values pointing past the end are left out; the IFD link that points back at IFD0 is not followed again.
    fixtures::TiffBuilder tiff;
    tiff.Ascii(0, 271, "Maker");
    tiff.Link(0, 34665, 0);
    fixtures::Bytes looped = tiff.Build();
    const std::vector<Piece> pieces = Pieces(platform::ExifText(looped));
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].tag, 271);
    EXPECT_EQ(pieces[1].tag, 34665);

    looped[8 + 2 + 8] = 0xF0; // the Make value's offset, now far outside the block
    const std::vector<Piece> without = Pieces(platform::ExifText(looped));
    ASSERT_EQ(without.size(), 1u);
    EXPECT_EQ(without[0].tag, 34665);
}

} // namespace
