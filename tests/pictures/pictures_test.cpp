// The firmware's pictures: every RleImage draws exactly the raster it was
// made from, has its listed size, and the ImageTable finds only ids 101..115.
#include "display/draw.h"
#include "display/pictures.h"
#include <gtest/gtest.h>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <set>
#include <string>
#include <utility>

namespace {

struct RawPicture {
    const char* symbol;
    uint32_t id;   // 0 for the two power-on pictures
    uint32_t width, height;
    size_t encodedSize;
    const char* const* rows;   // hexadecimal row bytes, leftmost pixel in bit 7
};

#include "raw_pictures.inc"

void PrintTo(const RawPicture& p, std::ostream* os) { *os << p.symbol; }

// The power-on pictures are not in the table and are told apart by symbol: with id 0, a symbol
// other than StartupPicture answers ModelPicture. For the others, null means that the table lacks
// the id.
const uint8_t* EncodedOf(const RawPicture& p) {
    if (p.id != 0) return FindImage(p.id);
    return std::string(p.symbol) == "StartupPicture" ? StartupPicture : ModelPicture;
}

// Rounds up to whole bytes: width 270 gives 277 / 8 = 34 bytes, or 272 columns, the last two of
// them padding.
uint32_t BytesPerRow(const RawPicture& p) { return (p.width + 7) / 8; }

// Takes the two digits of the byte that holds x and shifts the pixel's bit down to bit 0: x = 10
// reads digits 2 and 3 and shifts by 7 - 2 = 5. Needs y below the height and x below BytesPerRow *
// 8.
uint32_t RawPixel(const RawPicture& p, uint32_t x, uint32_t y) {
    const std::string byte(p.rows[y] + 2 * (x / 8), 2);
    return (std::stoul(byte, nullptr, 16) >> (7 - x % 8)) & 1;
}

void ClearLcd() {
    InitPalette();
    FillRect(0, 0, LcdWidth, LcdHeight, 0);
}

// Compares the whole screen with the raster drawn at (0, 0): inside the
// picture's rows and padded byte columns the raster, elsewhere untouched 0.
// Answers the number of differing cells and names the first.
size_t CountMismatches(const RawPicture& p, std::string& first) {
    size_t bad = 0;
    const uint32_t drawnWidth = BytesPerRow(p) * 8;
    for (int32_t y = 0; y < LcdHeight; ++y) {
        for (int32_t x = 0; x < LcdWidth; ++x) {
            uint32_t ux = static_cast<uint32_t>(x), uy = static_cast<uint32_t>(y);
            uint32_t expected = (uy < p.height && ux < drawnWidth) ? RawPixel(p, ux, uy) : 0;
            uint32_t got = GetPixel(x, y);
            // && skips bad++ for matching cells, and the message is built at the first mismatch.
            // Without one, first keeps its old content.
            if (got != expected && bad++ == 0)
                first = "(" + std::to_string(x) + ", " + std::to_string(y) + ") is " + std::to_string(got) +
                        ", expected " + std::to_string(expected);
        }
    }
    return bad;
}

class PictureDecoding : public ::testing::TestWithParam<RawPicture> {};

TEST_P(PictureDecoding, DrawsItsRasterExactly) {
    const RawPicture& p = GetParam();
    const uint8_t* image = EncodedOf(p);
    ASSERT_NE(image, nullptr);
    std::string first;

    // The screen is cleared before each of the two drawings, or pixels left by the first would
    // hide a second that draws nothing.
    ClearLcd();
    DrawImage(image, 0, 0);
    EXPECT_EQ(CountMismatches(p, first), 0u) << first;

    // The same from a stream cut at its true length: nothing is read beyond it.
    ClearLcd();
    DrawImageBounded(image, p.encodedSize, 0, 0);
    EXPECT_EQ(CountMismatches(p, first), 0u) << first;
}

// Checks the source raster, not the screen. CountMismatches compares the padding columns with this
// raster, so the two tests together show that they draw as 0. A width divisible by 8, such as 320,
// skips the inner loop.
TEST_P(PictureDecoding, PaddingBeyondTheWidthIsBackground) {
    const RawPicture& p = GetParam();
    for (uint32_t y = 0; y < p.height; ++y)
        for (uint32_t x = p.width; x < BytesPerRow(p) * 8; ++x)
            ASSERT_EQ(RawPixel(p, x, y), 0u) << "(" << x << ", " << y << ")";
}

INSTANTIATE_TEST_SUITE_P(AllPictures, PictureDecoding, ::testing::ValuesIn(RawPictures),
                         [](const ::testing::TestParamInfo<RawPicture>& info) {
                             return std::string(info.param.symbol);
                         });

TEST(Pictures, HeadersCarryTheListedSizes) {
    struct Size { uint32_t id, width, height; };
    constexpr Size helpSizes[] = {
        {101, 270, 81}, {102, 282, 96}, {103, 261, 87}, {104, 260, 72}, {105, 320, 123},
        {106, 260, 66}, {107, 300, 100}, {108, 260, 81}, {109, 320, 76}, {110, 260, 32},
        {111, 260, 32}, {112, 247, 32}, {113, 304, 32}, {114, 320, 109}, {115, 320, 90},
    };
    // ASSERT_NE returns from this lambda alone, so a missing picture is reported and the loop goes
    // on to the next id.
    auto expectHeader = [](const uint8_t* image, uint32_t width, uint32_t height, const std::string& what) {
        ASSERT_NE(image, nullptr) << what;
        RleHeader h = ReadRleHeader(image);
        EXPECT_EQ(h.width, width) << what;
        EXPECT_EQ(h.height, height) << what;
        EXPECT_EQ(h.bpp, 1u) << what;
        EXPECT_FALSE(h.hasPalette) << what;
    };
    for (const Size& s : helpSizes) expectHeader(FindImage(s.id), s.width, s.height, std::to_string(s.id));
    expectHeader(StartupPicture, 320, 240, "start-up picture");
    expectHeader(ModelPicture, 320, 66, "model picture");
}

TEST(Pictures, AllSixRunCodesOccur) {
    const std::set<std::pair<uint8_t, uint8_t>> expected = {
        {0xE0, 0xA0}, {0xE0, 0xC0}, {0xE0, 0x40}, {0xC0, 0x80}, {0xC0, 0xC0}, {0xC0, 0x40},
    };
    std::set<std::pair<uint8_t, uint8_t>> seen;
    for (const RawPicture& p : RawPictures) {
        RleHeader h = ReadRleHeader(EncodedOf(p));
        seen.insert({h.mask, h.flag});
    }
    // Set equality fails both for a pair that no picture uses and for one outside the list, so
    // re-encoding a picture can break this test.
    EXPECT_EQ(seen, expected);
}

TEST(Pictures, TableHoldsIds101To115ThenEnds) {
    for (uint32_t i = 0; i < 15; ++i) {
        EXPECT_EQ(ImageTable[i].id, 101 + i);
        EXPECT_EQ(ImageTable[i].reserved, 0u);
        EXPECT_EQ(FindImage(101 + i), ImageTable[i].image);
    }
    EXPECT_EQ(ImageTable[15].id, 0u);
    // 0 is the id of the entry that ends the table, yet looking it up has to answer null; 100 and
    // 116 lie just outside the range.
    for (uint32_t id : {0u, 100u, 116u}) EXPECT_EQ(FindImage(id), nullptr) << id;
}

}  // namespace
