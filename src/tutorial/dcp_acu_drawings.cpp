// The pictures of the drawn lesson: a data collection package with its seven
// sensors on a base plate (left), and the acquisition control unit cabinet with
// its display, lamps, grille, drawer, switches and vents (right). Coordinates are
// mode-9 pixels. A "filled box" is an outline painted inside from a given point,
// bordered by the outline's own colour.
#include <cstdint>
#include <vector>

#include "tutorial/section1.h"

namespace tutorial::section1 {
namespace {

using console::LineKind;

constexpr int white = 15;
constexpr int black = 0;
constexpr int grey = 8;
constexpr int light_red = 12;

struct Segment {
  int x1, y1, x2, y2;
};

void lines(console::Console& con, std::initializer_list<Segment> segments, int colour) {
  for (const auto& s : segments) con.draw_line(s.x1, s.y1, s.x2, s.y2, colour);
}

void box(console::Console& con, Segment s, int colour) { con.draw_line(s.x1, s.y1, s.x2, s.y2, colour, LineKind::box); }

void filled_box(console::Console& con, Segment s, int px, int py, int colour) {
  box(con, s, colour);
  con.paint(px, py, colour, colour);
}

// The grille's two-row tile, one byte per plane (blue, green, red, intensity):
// a checkerboard of yellow (attribute 14) and black.
const std::vector<std::uint8_t> grille_tile = {0, 85, 85, 85, 0, 170, 170, 170};

}  // namespace

void draw_dcp(console::Console& con) {
  // base plate
  box(con, {25, 125, 175, 130}, white);
  con.paint(31, 126, light_red, white);
  // sensor 1
  lines(con, {{25, 125, 25, 120}}, white);
  filled_box(con, {20, 110, 30, 120}, 21, 111, white);
  // sensor 2
  lines(con, {{45, 125, 45, 110}}, white);
  filled_box(con, {40, 105, 50, 110}, 41, 106, white);
  // sensor 3
  lines(con, {{65, 125, 65, 95}}, white);
  box(con, {60, 115, 70, 120}, white);
  con.paint(61, 116, white, white);
  con.paint(66, 116, white, white);
  lines(con, {{55, 95, 75, 95}, {55, 95, 55, 90}, {75, 95, 75, 90}}, white);
  box(con, {50, 89, 60, 90}, white);
  box(con, {70, 89, 80, 90}, white);
  // sensor 4
  lines(con, {{90, 125, 90, 120}, {100, 125, 100, 120}}, white);
  filled_box(con, {85, 110, 105, 120}, 86, 111, white);
  lines(con, {{103, 110, 103, 100}}, white);
  // sensor 5
  lines(con, {{125, 125, 125, 115}}, white);
  filled_box(con, {120, 105, 130, 115}, 121, 106, white);
  filled_box(con, {122, 107, 128, 109}, 123, 108, black);
  // sensor 6
  filled_box(con, {144, 110, 146, 125}, 145, 111, white);
  // sensor 7
  lines(con, {{165, 125, 165, 92}}, white);
  filled_box(con, {158, 110, 165, 118}, 159, 111, white);
  lines(con, {{155, 92, 175, 92}, {155, 92, 155, 87}, {175, 92, 175, 87}, {150, 86, 160, 88}, {170, 88, 180, 86}},
        white);
}

void draw_acu(console::Console& con) {
  // cabinet
  box(con, {450, 70, 590, 250}, white);
  con.paint(451, 71, white, white);
  // display panel
  box(con, {455, 80, 585, 120}, black);
  con.paint(456, 81, grey, black);
  for (int x = 460; x <= 585; x += 5) con.draw_line(x, 80, x, 120, black);
  // lamp strip: three rows of five lamps
  box(con, {455, 121, 585, 141}, black);
  con.paint(456, 131, black, black);
  for (const int y : {122, 125, 128})
    for (const int x : {465, 485, 495, 510, 520}) con.draw_circle(x, y, 1, light_red);
  // grille
  box(con, {455, 142, 585, 182}, black);
  con.paint_tiled(456, 143, grille_tile, black);
  box(con, {510, 155, 530, 170}, black);
  // drawer
  box(con, {455, 183, 585, 211}, black);
  box(con, {498, 183, 541, 211}, black);
  con.paint(499, 184, grey, black);
  lines(con, {{498, 197, 541, 197}}, black);
  // switches
  box(con, {455, 212, 585, 227}, black);
  for (const int x : {470, 510, 550}) {
    box(con, {x, 215, x + 20, 227}, black);
    con.paint(x + 1, 216, black, black);
  }
  // vents
  box(con, {455, 230, 585, 245}, black);
  con.paint(456, 231, grey, black);
  for (const int y : {233, 237, 241})
    for (const int x : {465, 495, 525, 555}) con.draw_line(x, y, x + 15, y, black);
}

}  // namespace tutorial::section1
