/*
 * Walks a small picture over the start picture, drawing through an AnimeSink. Percentages come
 * from Load or SetParams and become pixels only in Resize, which must therefore follow either of
 * them. Tick alone advances frame and position.
 */
#include "startanime.h"

#include "plat/crt.h"
#include "tirnel3/settings.h"

void StartAnime::Load() {
  AnimeParams p;
  GetAnimeInfoIni(&p.left, &p.top, &p.width, &p.height, &p.turn, &p.period, &p.steps);
  params_ = p;
  on_ = GetAnimeDispIni();
}

void StartAnime::Resize(int cx, int cy) {
  x0_ = params_.left * cx / 100;
  y0_ = params_.top * cy / 100;
  width_ = params_.width * cx / 100;
  height_ = params_.height * cy / 100;
  // The division drops the remainder: a client 640 wide gives a width of 128 and, at 20 steps, a
  // step of 6. Zero steps gives no movement instead of a division by zero.
  step_ = params_.steps == 0 ? 0 : width_ / params_.steps;
  direction_ = FORWARD;
}

RECT StartAnime::FrameRect() const {
  RECT r;
  r.left = x0_ + step_ * position_;
  r.top = y0_;
  r.right = r.left + width_;
  r.bottom = y0_ + height_;
  return r;
}

std::string StartAnime::FrameFile() const {
  return crt_format(direction_ == FORWARD ? "bmp\\start1%d.bmp" : "bmp\\start2%d.bmp", frame_);
}

void StartAnime::DrawFrame(AnimeSink& sink) const {
  if (frame_ % 2 == 0) sink.PlaySound(1);
  sink.DrawPicture(FrameRect(), FrameFile());
}

void StartAnime::Tick(AnimeSink& sink) {
  if (!on_) return;
  frame_ = frame_ % 4 + 1;
  DrawFrame(sink);
  const int before = direction_;
  if (position_ == params_.turn) direction_ = BACK;
  if (position_ == 0) direction_ = FORWARD;
  // A tick that turns keeps its position; the next one moves.
  if (direction_ != before) {
    sink.Pause(1500);
  } else {
    position_ += direction_ == FORWARD ? 1 : -1;
  }
  DrawFrame(sink);
}

const char* StartPictureFile(int animeOn) {
  return animeOn ? "bmp\\start.bmp" : "bmp\\start_no_anime.bmp";
}

RECT DigitizerBadgeRect(int cx, int cy) {
  RECT r;
  r.left = cx - 3 * cx / 10;
  r.top = 7 * cy / 10;
  r.right = r.left + 2 * cx / 10;
  r.bottom = 7 * cy / 10 + 2 * cy / 10;
  return r;
}
