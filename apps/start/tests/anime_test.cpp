// The start picture's animation: geometry, the walk with its turns and pauses, sounds.
#include <vector>

#include "startanime.h"
#include "startfixture.h"

namespace {

// One DrawPicture call, stored by value so a test can check it after the ticks have ended.
struct Drawn {
  RECT r;
  std::string file;
};

// Keeps calls in order within each list, but not the order between a sound and a drawing. Pause
// only notes the time and returns, so a hundred ticks run without waiting.
class RecordingSink : public AnimeSink {
 public:
  void PlaySound(int number) override { sounds.push_back(number); }
  void DrawPicture(const RECT& r, const std::string& file) override { drawn.push_back({r, file}); }
  void Pause(DWORD ms) override { pauses.push_back(ms); }
  std::vector<int> sounds;
  std::vector<Drawn> drawn;
  std::vector<DWORD> pauses;
};

}  // namespace

TEST(StartAnimeTest, GeometryTruncates) {
  StartAnime a;
  // The first four values are percentages of the window and every result is cut, not rounded: 1023
  // * 20 / 100 = 204.6 gives 204. The last value is the number of steps, and 204 / 20 gives a step
  // of 10.
  a.SetParams({0, 80, 20, 20, 45, 500, 20});
  a.Resize(1023, 767);
  EXPECT_EQ(a.x0(), 0);
  EXPECT_EQ(a.y0(), 613);    // 80 * 767 / 100
  EXPECT_EQ(a.width(), 204);
  EXPECT_EQ(a.height(), 153);
  EXPECT_EQ(a.step(), 10);
  a.SetParams({10, 5, 30, 40, 45, 500, 0});
  a.Resize(999, 555);
  EXPECT_EQ(a.x0(), 99);
  EXPECT_EQ(a.y0(), 27);
  EXPECT_EQ(a.width(), 299);
  EXPECT_EQ(a.height(), 222);
  // Zero steps must give a step of 0 instead of a division by zero.
  EXPECT_EQ(a.step(), 0);
}

TEST(StartAnimeTest, DefaultWalkTurnsAndPauses) {
  StartAnime a;
  a.SetParams({0, 80, 20, 20, 45, 500, 20});
  a.Resize(1000, 1000);  // step 10
  RecordingSink sink;
  std::vector<int> positions;
  for (int i = 0; i < 100; ++i) {
    a.Tick(sink);
    // Index i holds the position after tick i + 1. A turning tick does not move, so a full round
    // takes 45 + 1 + 45 + 1 = 92 ticks.
    positions.push_back(a.position());
  }
  // 45 steps forward, a pause at 45, 45 back, a pause at 0, forward again.
  EXPECT_EQ(positions[44], 45);
  EXPECT_EQ(positions[45], 45);
  EXPECT_EQ(positions[46], 44);
  EXPECT_EQ(positions[90], 0);
  EXPECT_EQ(positions[91], 0);
  EXPECT_EQ(positions[92], 1);
  EXPECT_EQ(sink.pauses, (std::vector<DWORD>{1500, 1500}));
  // Two drawings per tick: index i owns drawn[2 * i] and drawn[2 * i + 1], so index 45 owns 90 and
  // 91.
  ASSERT_EQ(sink.drawn.size(), 200u);
  // Tick 46 (index 45) turned: its second drawing walks back at the same place.
  EXPECT_EQ(sink.drawn[90].file.substr(0, 10), "bmp\\start1");
  EXPECT_EQ(sink.drawn[91].file.substr(0, 10), "bmp\\start2");
  // Position 45 times step 10 is 450; the width of 200 makes the right edge 650.
  EXPECT_EQ(sink.drawn[91].r.left, 450);
  EXPECT_EQ(sink.drawn[91].r.right, 650);
  EXPECT_EQ(sink.drawn[91].r.top, 800);
  EXPECT_EQ(sink.drawn[91].r.bottom, 1000);
}

TEST(StartAnimeTest, FramesCycleAndEvenFramesPlayOnBothDrawings) {
  StartAnime a;
  a.SetParams({0, 80, 20, 20, 45, 500, 20});
  a.Resize(800, 600);
  RecordingSink sink;
  std::vector<std::string> files;
  for (int i = 0; i < 5; ++i) a.Tick(sink);
  for (const Drawn& d : sink.drawn) files.push_back(d.file);
  // The frame advances before drawing, so the first tick shows 2, not the starting 1, and 4 wraps
  // to 1.
  EXPECT_EQ(files, (std::vector<std::string>{"bmp\\start12.bmp", "bmp\\start12.bmp",
                                             "bmp\\start13.bmp", "bmp\\start13.bmp",
                                             "bmp\\start14.bmp", "bmp\\start14.bmp",
                                             "bmp\\start11.bmp", "bmp\\start11.bmp",
                                             "bmp\\start12.bmp", "bmp\\start12.bmp"}));
  // Frames 2, 4 and 2 are even: three ticks with two drawings each make six sounds.
  EXPECT_EQ(sink.sounds, (std::vector<int>{1, 1, 1, 1, 1, 1}));
}

TEST(StartAnimeTest, EdgeParameters) {
  RecordingSink sink;
  StartAnime still;  // no steps: the picture stays while the frames change
  still.SetParams({0, 80, 20, 20, 45, 500, 0});
  still.Resize(1000, 1000);
  for (int i = 0; i < 3; ++i) still.Tick(sink);
  // Must run before noTurn draws into the same sink, as its pictures do move.
  for (const Drawn& d : sink.drawn) EXPECT_EQ(d.r.left, 0);

  StartAnime noTurn;  // turning position 0: never turns, never pauses
  noTurn.SetParams({0, 80, 20, 20, 0, 500, 20});
  noTurn.Resize(1000, 1000);
  sink.pauses.clear();
  for (int i = 0; i < 60; ++i) noTurn.Tick(sink);
  EXPECT_EQ(noTurn.position(), 60);
  EXPECT_TRUE(sink.pauses.empty());

  StartAnime off;  // switched off: nothing is drawn, nothing moves
  off.SetParams({0, 80, 20, 20, 45, 500, 20});
  off.set_on(0);
  sink.drawn.clear();
  off.Tick(sink);
  EXPECT_TRUE(sink.drawn.empty());
  EXPECT_EQ(off.frame(), 1);
}

TEST(StartAnimeTest, ResizeKeepsFrameAndPositionAndWalksForward) {
  StartAnime a;
  a.SetParams({0, 80, 20, 20, 3, 500, 20});
  a.Resize(1000, 1000);
  RecordingSink sink;
  for (int i = 0; i < 5; ++i) a.Tick(sink);  // turned at 3, walking back
  EXPECT_EQ(a.direction(), StartAnime::BACK);
  // Turn at 3 gives positions 1, 2, 3, 3, 2, so position 2 must survive the resize.
  const int frame = a.frame(), pos = a.position();
  a.Resize(500, 500);
  EXPECT_EQ(a.direction(), StartAnime::FORWARD);
  EXPECT_EQ(a.frame(), frame);
  EXPECT_EQ(a.position(), pos);
  EXPECT_EQ(a.step(), 5);
}

TEST(StartAnimeTest, PicturesAndBadge) {
  EXPECT_STREQ(StartPictureFile(1), "bmp\\start.bmp");
  EXPECT_STREQ(StartPictureFile(0), "bmp\\start_no_anime.bmp");
  RECT r = DigitizerBadgeRect(1023, 767);
  // The offset is cut before it is subtracted: 1023 * 30 / 100 gives 306 and so 717, while 1023 *
  // 70 / 100 would give 716.
  EXPECT_EQ(r.left, 1023 - 306);
  EXPECT_EQ(r.top, 536);
  EXPECT_EQ(r.right, 717 + 204);
  EXPECT_EQ(r.bottom, 536 + 153);
}

class StartAnimeSettingsTest : public StartFixture {};

TEST_F(StartAnimeSettingsTest, ReadsModeAndSwitch) {
  StartAnime a;
  a.Load();
  EXPECT_EQ(a.Params().turn, 45);
  EXPECT_EQ(a.Params().period, 500);
  EXPECT_EQ(a.on(), 1);
  WriteSettings("[ANIME]\r\nMODE=5,70,10,25,30,250,4\r\nｱﾆﾒ有り=0\r\n");
  // Loading again into the same object must replace the earlier values, including the switch.
  a.Load();
  EXPECT_EQ(a.Params().left, 5);
  EXPECT_EQ(a.Params().steps, 4);
  EXPECT_EQ(a.Params().period, 250);
  EXPECT_EQ(a.on(), 0);
}
