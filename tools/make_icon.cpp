// Draws the application icon at build time as a PNG (see icon_picture.h).   make_icon OUT.png
#include <cstdio>
#include <fstream>

#include "host/png.h"
#include "icon_picture.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_icon OUT.png\n");
    return 2;
  }
  const auto png = host::encode_png(icon_picture(), icon_base, icon_base);
  std::ofstream file(argv[1], std::ios::binary);
  file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  if (!file) {
    std::fprintf(stderr, "make_icon: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
