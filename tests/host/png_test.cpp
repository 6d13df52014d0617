#include "host/png.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "host/raster.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// PNG and the zlib trailer store numbers with the high byte first: 0, 0, 0, 3 is 3.
std::uint32_t be32(const Bytes& b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at] << 24 | b[at + 1] << 16 | b[at + 2] << 8 | b[at + 3]);
}

struct Chunk {
  std::string type;
  Bytes data;
};

// Splits a PNG into its chunks, checking each chunk's CRC with zlib's.
std::vector<Chunk> chunks(const Bytes& png) {
  std::vector<Chunk> out;
  std::size_t at = 8;
  while (at + 12 <= png.size()) {
    const std::uint32_t length = be32(png, at);
    Chunk chunk{std::string(png.begin() + at + 4, png.begin() + at + 8),
                Bytes(png.begin() + at + 8, png.begin() + at + 8 + length)};
    EXPECT_EQ(be32(png, at + 8 + length), crc32(0, png.data() + at + 4, length + 4)) << chunk.type;
    out.push_back(chunk);
    at += 12 + length;
  }
  EXPECT_EQ(at, png.size());
  return out;
}

// The rows of an IDAT stream, through zlib's decoder (which checks the stream's Adler-32).
Bytes inflated(const Bytes& z, std::size_t size) {
  Bytes raw(size + 1);
  uLongf got = raw.size();
  EXPECT_EQ(uncompress(raw.data(), &got, z.data(), z.size()), Z_OK);
  raw.resize(got);
  return raw;
}

TEST(Png, SmallImageRowsArePackedAsRgbWithFilterBytes) {
  const std::vector<std::uint32_t> pixels = {0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0xABCDEF, 0x000000};
  const Bytes png = host::encode_png(pixels, 3, 2);
  ASSERT_EQ(Bytes(png.begin(), png.begin() + 8), (Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}));
  const std::vector<Chunk> parts = chunks(png);
  ASSERT_EQ(parts.size(), 3U);
  EXPECT_EQ(parts[0].type, "IHDR");
  EXPECT_EQ(parts[0].data, (Bytes{0, 0, 0, 3, 0, 0, 0, 2, 8, 2, 0, 0, 0}));
  EXPECT_EQ(parts[1].type, "IDAT");
  EXPECT_EQ(parts[2].type, "IEND");
  EXPECT_EQ(inflated(parts[1].data, 20), (Bytes{0, 0xFF, 0,    0,    0,    0xFF, 0,    0, 0, 0xFF,  //
                                                0, 0x12, 0x34, 0x56, 0xAB, 0xCD, 0xEF, 0, 0, 0}));
}

TEST(Png, ScreenPictureIsCompressedAndDecodesToItsPixels) {
  auto vm = std::make_unique<console::VideoMemory>();
  vm->cell(25, 80) = console::Cell{'Z', 12, 15, 0};
  const std::string path = ::testing::TempDir() + "screen_test.png";
  ASSERT_TRUE(host::write_screen_png(path, *vm));
  std::ifstream in(path, std::ios::binary);
  const Bytes png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::remove(path.c_str());
  const std::size_t raw_size = 350U * (1 + 640 * 3);
  EXPECT_LT(png.size(), raw_size / 100) << "a screen of one colour but a cell compresses well";
  const std::vector<Chunk> parts = chunks(png);
  ASSERT_EQ(parts.size(), 3U);
  const Bytes raw = inflated(parts[1].data, raw_size);
  ASSERT_EQ(raw.size(), raw_size);
  // The bottom right pixel is the background of the last cell: attribute 15.
  const std::size_t last = raw.size() - 3;
  EXPECT_EQ((Bytes{raw[last], raw[last + 1], raw[last + 2]}), (Bytes{0xFF, 0xFF, 0xFF}));
  EXPECT_FALSE(host::write_screen_png("/nonexistent-dir/x.png", *vm));
}

}  // namespace
