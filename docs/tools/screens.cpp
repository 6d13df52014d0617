// Draws the README's pictures of the window: the tutorial runs on the scripted
// device of the tests (a fixed clock, keys typed at the places where it waits) up
// to a screen, which is written as the window shows it at 4:3: 640x480, each row
// taken from the 640x350 raster as the window's own scaling takes it.
//   docs_screens OUT_DIR
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "console/keys.h"
#include "host/png.h"
#include "host/raster.h"
#include "support/scripted_device.h"
#include "support/walk/walk.h"

namespace {

using testing_support::ScriptedDevice;

constexpr int window_height = 480;
constexpr double long_enough = 60;  // seconds: more than any pause or animation before the next wait

// From the title screen to the main menu: the space bar, then Enter on the About and notes screens.
void to_main_menu(ScriptedDevice& dev) { dev.wait(5).keys(" ").wait(5).keys("\r").wait(5).keys("\r").wait(5); }

struct Picture {
  const char* name;
  std::function<void(ScriptedDevice&)> script;
  const char* program = "vesktut";
  std::int16_t section_number = 0;  // handed over at the start, as by the other program
};

const std::vector<Picture>& pictures() {
  static const std::vector<Picture> all = {
      {"title", [](ScriptedDevice& dev) { dev.wait(5); }},
      {"one_minute",
       [](ScriptedDevice& dev) { dev.wait(long_enough).keys("\r").wait(long_enough).keys("\r").wait(long_enough); },
       "vesksup", 3},
      {"dcp_acu",
       [](ScriptedDevice& dev) {
         to_main_menu(dev);
         dev.keys("1");
         for (const char* key : {"\r", "x", "\r", "x"}) dev.wait(long_enough).keys(key);
         dev.wait(long_enough);
       }},
      {"sensor_page",
       [](ScriptedDevice& dev) {
         to_main_menu(dev);
         dev.keys("1").wait(long_enough).keys("\r").wait(long_enough).keys("s").wait(5);
         for (int i = 0; i < 9; ++i) dev.key(console::key::extended(console::scan::down)).wait(1);
       }},
  };
  return all;
}

// The 640x480 picture of the window from the 640x350 raster: window row y shows raster row y * 350 / 480.
std::vector<std::uint32_t> at_four_by_three(const std::vector<std::uint32_t>& raster) {
  std::vector<std::uint32_t> out(static_cast<std::size_t>(host::raster_width) * window_height);
  for (int y = 0; y < window_height; ++y) {
    const int from = y * host::raster_height / window_height;
    std::copy_n(raster.begin() + static_cast<std::ptrdiff_t>(from) * host::raster_width, host::raster_width,
                out.begin() + static_cast<std::ptrdiff_t>(y) * host::raster_width);
  }
  return out;
}

bool write_picture(const Picture& picture, const std::string& dir) {
  ScriptedDevice dev;
  picture.script(dev);
  console::SharedValues start;
  start.section_number = picture.section_number;
  testing_support::walk(dev, picture.program, start);
  std::vector<std::uint32_t> raster(host::raster_pixels);
  host::render(dev.video(), true, std::span<std::uint32_t, host::raster_pixels>(raster.data(), host::raster_pixels));
  const auto png = host::encode_png(at_four_by_three(raster), host::raster_width, window_height);
  const std::string path = dir + "/" + picture.name + ".png";
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  if (!file) std::fprintf(stderr, "docs_screens: cannot write %s\n", path.c_str());
  return static_cast<bool>(file);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: docs_screens OUT_DIR\n");
    return 2;
  }
  bool ok = true;
  for (const Picture& picture : pictures()) ok = write_picture(picture, argv[1]) && ok;
  return ok ? 0 : 1;
}
