// The start picture's animation: a small picture that walks over the start picture in
// four frames, turning at a set position and pausing when it turns.
#pragma once
#include <string>

#include "plat/wintypes.h"

// [ANIME] MODE: path left and top (percent of the client), picture width and height
// (percent), turning position (steps), timer period (ms), steps per picture width.
struct AnimeParams {
  int left = 0, top = 80, width = 20, height = 20, turn = 45, period = 500, steps = 20;
};

// What a tick draws with: the window code paints and plays, tests record.
class AnimeSink {
 public:
  virtual ~AnimeSink() = default;
  virtual void PlaySound(int number) = 0;
  virtual void DrawPicture(const RECT& r, const std::string& file) = 0;
  virtual void Pause(DWORD ms) = 0;
};

class StartAnime {
 public:
  enum { FORWARD = 1, BACK = 2 };
  // Reads [ANIME] MODE and ｱﾆﾒ有り.
  void Load();
  void SetParams(const AnimeParams& p) { params_ = p; }
  const AnimeParams& Params() const { return params_; }
  // Pixel geometry for a client area; the direction becomes forward.
  void Resize(int cx, int cy);
  // One timer tick (draws twice when the animation is on).
  void Tick(AnimeSink& sink);
  // The current frame at the current position.
  void DrawFrame(AnimeSink& sink) const;
  RECT FrameRect() const;
  std::string FrameFile() const;   // "bmp\start1%d.bmp" forward, "bmp\start2%d.bmp" back
  void Toggle() { on_ = on_ ? 0 : 1; }
  int on() const { return on_; }
  void set_on(int on) { on_ = on; }
  int frame() const { return frame_; }
  int position() const { return position_; }
  int direction() const { return direction_; }
  int x0() const { return x0_; }
  int y0() const { return y0_; }
  int width() const { return width_; }
  int height() const { return height_; }
  int step() const { return step_; }

 private:
  AnimeParams params_;
  int on_ = 1;
  int frame_ = 1;
  int position_ = 0;
  int direction_ = FORWARD;
  int x0_ = 0, y0_ = 0, width_ = 0, height_ = 0, step_ = 0;
};

// The start picture for the animation state: "bmp\start.bmp" or "bmp\start_no_anime.bmp".
const char* StartPictureFile(int animeOn);
// The digitizer badge's place in a client area of cx by cy.
RECT DigitizerBadgeRect(int cx, int cy);
