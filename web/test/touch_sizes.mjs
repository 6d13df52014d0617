// The touch screens the page's layout is made for, nothing to scroll on any: phones as
// their browsers leave them (the bars take part of the screen), upright and sideways, and a
// tablet. [viewport, the least width and height of a key, the typing keys fit beside the screen]
export const TOUCH_SIZES = [
  [{ width: 390, height: 844 }, 44, 44, true],
  [{ width: 768, height: 1024 }, 44, 44, true],
  [{ width: 360, height: 640 }, 44, 44, false],
  [{ width: 375, height: 667 }, 44, 44, false],
  [{ width: 390, height: 664 }, 44, 44, false],
  [{ width: 390, height: 750 }, 44, 44, false],
  [{ width: 412, height: 780 }, 44, 44, false],
  [{ width: 844, height: 390 }, 24, 36, true],
  [{ width: 844, height: 340 }, 24, 36, true],
  [{ width: 800, height: 360 }, 24, 36, true],
  [{ width: 740, height: 360 }, 24, 36, true],
  [{ width: 800, height: 300 }, 24, 36, true],
  [{ width: 667, height: 320 }, 24, 36, true],
  [{ width: 640, height: 360 }, 24, 36, false],
  [{ width: 568, height: 320 }, 24, 36, false],
  [{ width: 560, height: 320 }, 24, 36, false],
];
