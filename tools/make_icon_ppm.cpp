// Draws the application icon (see icon_picture.h) as a binary PPM, for the browser
// version's build: its tools run under node, where the site's last step makes the
// PNGs with node's zlib.   make_icon_ppm OUT.ppm
#include <cstdio>
#include <fstream>

#include "icon_picture.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_icon_ppm OUT.ppm\n");
    return 2;
  }
  std::ofstream file(argv[1], std::ios::binary);
  file << "P6\n" << icon_base << ' ' << icon_base << "\n255\n";
  for (const std::uint32_t rgb : icon_picture()) {
    file.put(static_cast<char>(rgb >> 16)).put(static_cast<char>(rgb >> 8)).put(static_cast<char>(rgb));
  }
  if (!file.flush()) {
    std::fprintf(stderr, "make_icon_ppm: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
