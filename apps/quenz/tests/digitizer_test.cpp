// The digitizer settings as the user reaches them from toolbar command 1006: the stored line
// shown and written back, and "自動検出" against a tablet simulated on a pseudo-terminal
// that the port table names COM1.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "dlg_degitizer.h"
#include "plat/serial.h"
#include "plat/dialogdriver.h"
#include "uldratest/uitest.h"
#include "quenzfixture.h"
#include "tirnel3/settings_general.h"

// Runs the digitizer dialog, resource 142, from inside a driver action and compares its controls,
// the stored line and the message boxes. For detection a thread plays the tablet at the other end
// of a pseudo-terminal, while the test pumps messages so that the dialog can work through the
// answer. The simulated tablet has to exist before detection is started, since its constructor
// sets the port table in the environment. The text received is the state shared between the two
// threads, and a mutex guards it.
CQuenzApp theApp;

namespace {

const char kConnect[] = "使用するﾃﾞｼﾞﾀｲｻﾞを接続して下さい。";
const char kFound[] = "検出しました。";
const char kNoAnswer[] =
    "自動検出できませんでした。\n通信条件とﾃﾞｼﾞﾀｲｻﾞの接続を確認してください。\n"
    "古い機種で自動検出のできないものもありますので、ﾏﾆｭｱﾙにて設定して下さい。";

// The tablet: what the program sends it is collected; when it has read "ST" it answers
// with the lines given (none: it stays silent).
class Tablet {
 public:
  explicit Tablet(std::string answer) : answer_(std::move(answer)) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    // The other end of the terminal can be opened only after it has been granted and unlocked, so
    // both come before its name is handed out.
    grantpt(master_);
    unlockpt(master_);
    // Without this a read with nothing to fetch would block, the thread would never look at stop_
    // again and the join in the destructor would hang.
    fcntl(master_, F_SETFL, O_NONBLOCK);
    // COM1 leads to this terminal, while COM4 names a device that does not exist, for the test of
    // a port that cannot be opened.
    setenv("ULDRA_PORTS", (std::string("COM1=") + ptsname(master_) + ";COM4=/dev/uldra-none").c_str(), 1);
    thread_ = std::thread([this] {
      while (!stop_) {
        char buf[64];
        ssize_t n = read(master_, buf, sizeof buf);
        if (n > 0) {
          std::lock_guard<std::mutex> g(mutex_);
          got_.append(buf, static_cast<size_t>(n));
          // Searches all that has come so far and not just the last read, so an "ST" split over
          // two reads is still found. answered_ keeps the reply to a single one however much
          // follows.
          if (!answered_ && got_.find("ST") != std::string::npos && !answer_.empty()) {
            answered_ = true;
            (void)!write(master_, answer_.data(), answer_.size());
          }
        } else {
          // Covers an error as well as no data: the read also fails while nobody has the other end
          // open. The thread just tries again, so the program may open and close the port
          // repeatedly.
          usleep(5000);
        }
      }
    });
  }
  ~Tablet() {
    // The thread is stopped and joined before the descriptor is closed, so it never reads from one
    // that is already gone.
    stop_ = true;
    thread_.join();
    close(master_);
    unsetenv("ULDRA_PORTS");
  }
  std::string Received() {
    std::lock_guard<std::mutex> g(mutex_);
    return got_;
  }

 private:
  int master_ = -1;
  std::string answer_, got_;
  bool answered_ = false;
  std::mutex mutex_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// Tries to open the port itself and closes it again. Any result but kOpened counts as not free,
// which is how the tests see that a running detection holds the port.
bool PortFree(int port) {
  plat::SerialPort p;
  const bool free = p.Open(port) == plat::SerialPort::kOpened;
  p.Close();
  return free;
}

class QuenzDigitizer : public QuenzWindow {
 protected:
  // The values in order: height, width, counts per mm, port, speed, data bits, stop bits and
  // parity code. The defaults read 310,460,10,1,9600,7,2,0.
  std::string Stored() {
    int v[8] = {};
    GetDegitizerComIni(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7]);
    std::string s;
    for (int x : v) s += (s.empty() ? "" : ",") + std::to_string(x);
    return s;
  }
  std::string Text(CWnd& d, int id) {
    char buf[64] = {};
    d.GetDlgItemText(id, buf, sizeof buf);
    return buf;
  }
  bool HasBox(const char* text) {
    for (const auto& b : boxes_->boxes())
      if (b.text == text) return true;
    return false;
  }
  // Pumps the dialog's messages until done holds (a generous limit).
  static bool Until(const std::function<bool()>& done, int ms = 20000) {
    // Each round pumps for 10 and adds 10, so the limit is counted in rounds and not by a clock.
    // The condition is asked once more at the end, so one met during the last round still counts.
    for (int waited = 0; waited < ms && !done(); waited += 10) plat::PumpMessages(10);
    return done();
  }
};

TEST_F(QuenzDigitizer, DefaultsShownAndWrittenBackFromTheToolbar) {
  Settings("[SYSTEM]\r\nﾃﾞｼﾞﾀｲｻﾞ=1\r\n");
  Open();
  EXPECT_TRUE(HasButton(ID_DIGITIZER));
  std::vector<int> checked;
  std::string height, width;
  driver_->On(142, [&](CDialog& d) {
    for (int id : {291, 293, 294, 295, 296, 297, 298, 292, 299, 300, 301, 1151, 1152, 1153, 1154, 1155, 1156, 1157,
                   1158, 1159})
      if (d.IsDlgButtonChecked(id)) checked.push_back(id);
    height = Text(d, 147);
    width = Text(d, 148);
    plat::test::PressButton(d, IDOK);
  });
  ASSERT_TRUE(plat::test::ClickToolbarButton(frame_->ToolBar(), ID_DIGITIZER));
  // Gives the click time to be handled; the dialog has to have opened and closed before the checks
  // below.
  plat::PumpMessages(30);
  EXPECT_EQ(driver_->opened(), std::vector<int>{142});
  // One button for each of the six settings besides the area: port, resolution, speed, data bits,
  // stop bits and parity.
  EXPECT_EQ(checked, (std::vector<int>{291, 298, 300, 1151, 1155, 1156}));
  EXPECT_EQ(height, "310");
  EXPECT_EQ(width, "460");
  const std::string ini = Get(kIni);
  EXPECT_NE(ini.find("310,460,10,1,9600,7,2,0"), std::string::npos) << ini;
}

TEST_F(QuenzDigitizer, ChoicesAreStoredWithThePortsParityCodeAndAreasBelowTheLimitsRefused) {
  Settings("");
  Open();
  driver_->On(142, [&](CDialog& d) {
    // The old choices are cleared in the next line, so each group has one button checked at OK.
    for (int id : {294, 299, 301, 1152, 1154, 1158}) plat::test::SetCheck(d, id, 1);
    for (int id : {291, 298, 300, 1151, 1155, 1156}) plat::test::SetCheck(d, id, 0);
    // 309 and 459 are each one below the smallest area accepted, 310 by 460. The height is put
    // right before the width is tried, so each refusal has a single cause, and the third OK passes
    // without a box.
    plat::test::SetControlText(d, 147, "309");
    plat::test::PressButton(d, IDOK);   // refused: the dialog stays
    plat::test::SetControlText(d, 147, "400");
    plat::test::SetControlText(d, 148, "459");
    plat::test::PressButton(d, IDOK);   // refused
    plat::test::SetControlText(d, 148, "600");
    plat::test::PressButton(d, IDOK);
  });
  Cmd(ID_DIGITIZER);
  ASSERT_EQ(boxes_->boxes().size(), 2u);
  EXPECT_EQ(boxes_->boxes()[0].text, "ﾃﾞｼﾞﾀｲﾀﾞの有効読み取り高さが正しくありません。");
  EXPECT_EQ(boxes_->boxes()[0].caption, "設定");
  EXPECT_EQ(boxes_->boxes()[1].text, "ﾃﾞｼﾞﾀｲﾀﾞの有効読み取り幅が正しくありません。");
  // 偶数 is the port's even parity, 2; 0.005mm 200 counts.
  EXPECT_EQ(Stored(), "400,600,200,3,19200,8,1,2");
  // Shown again as stored; 奇数 is 1.
  SetDegitizerComIni(320, 470, 1000, 2, 14400, 7, 2, 1);
  std::vector<int> checked;
  driver_->On(142, [&](CDialog& d) {
    for (int id : {291, 293, 294, 295, 296, 297, 298, 292, 299, 300, 301, 1151, 1152, 1153, 1154, 1155, 1156, 1157,
                   1158, 1159})
      if (d.IsDlgButtonChecked(id)) checked.push_back(id);
  });
  Cmd(ID_DIGITIZER);   // cancelled by the driver: nothing written
  EXPECT_EQ(checked, (std::vector<int>{293, 292, 300, 1153, 1155, 1159}));
  EXPECT_EQ(Stored(), "320,470,1000,2,14400,7,2,1");
}

TEST_F(QuenzDigitizer, DetectionFillsTheAreaAndCancelKeepsTheOldSetting) {
  // X fills the width, Y the height and the V line ends the detection. The height of 300 is below
  // the limit on purpose: detection shows it as it came, but OK refuses it, and after Cancel the
  // defaults are still what is read.
  Tablet tablet("X420\r\nY300\r\nV1.00\r\n");
  Settings("");
  Open();
  std::string height, width;
  bool closedAfter = false;
  driver_->On(142, [&](CDialog& d) {
    auto& dlg = dynamic_cast<CDegitizerDlg&>(d);
    plat::test::PressButton(d, 1165);
    EXPECT_TRUE(Until([&] { return HasBox(kFound); }));
    // The port is tried only after detection has reported its end; while it still ran, PortFree
    // would find the port taken.
    EXPECT_TRUE(Until([&] { return !dlg.Detecting(); }));
    closedAfter = PortFree(1);
    height = Text(d, 147);
    width = Text(d, 148);
    plat::test::PressButton(d, IDOK);   // the height 300 is refused
    plat::test::PressButton(d, IDCANCEL);
  });
  Cmd(ID_DIGITIZER);
  EXPECT_EQ(tablet.Received(), "ST");
  EXPECT_EQ(width, "420");
  EXPECT_EQ(height, "300");
  EXPECT_TRUE(closedAfter);
  std::vector<std::string> texts;
  for (const auto& b : boxes_->boxes()) texts.push_back(b.caption + "|" + b.text);
  EXPECT_EQ(texts, (std::vector<std::string>{std::string("自動検出|") + kConnect, std::string("自動検出|") + kFound,
                                             "設定|ﾃﾞｼﾞﾀｲﾀﾞの有効読み取り高さが正しくありません。"}));
  EXPECT_EQ(Stored(), "310,460,10,1,9600,7,2,0");
  EXPECT_EQ(Get(kIni).find("通信設定"), std::string::npos) << "nothing written";
}

TEST_F(QuenzDigitizer, NoAnswerWithinFiveSecondsEndsTheDetection) {
  Tablet tablet("");
  Settings("");
  Open();
  bool freeDuring = true, freeAfter = false;
  driver_->On(142, [&](CDialog& d) {
    auto& dlg = dynamic_cast<CDegitizerDlg&>(d);
    plat::test::PressButton(d, 1165);
    // Checked right after the start, while the tablet is still silent, to show that the detection
    // holds the port; the same check after the box shows that it has let go.
    freeDuring = PortFree(1);
    EXPECT_TRUE(Until([&] { return HasBox(kNoAnswer); }, 30000));
    EXPECT_TRUE(Until([&] { return !dlg.Detecting(); }));
    freeAfter = PortFree(1);
  });
  Cmd(ID_DIGITIZER);
  EXPECT_FALSE(freeDuring);
  EXPECT_TRUE(freeAfter);
  EXPECT_TRUE(HasBox(kNoAnswer));
}

TEST_F(QuenzDigitizer, ClosingTheDialogMidDetectionClosesThePort) {
  // The tablet gives its width but never the closing V.
  Tablet tablet("X420\r\n");
  Settings("");
  Open();
  bool open = false;
  driver_->On(142, [&](CDialog& d) {
    plat::test::PressButton(d, 1165);
    // The width appears as soon as its line is read, before the detection is complete. Waiting for
    // it makes sure that the dialog is closed in the middle of the exchange and not before it
    // began.
    EXPECT_TRUE(Until([&] { return Text(d, 148) == "420"; }));
    open = dynamic_cast<CDegitizerDlg&>(d).Detecting();
    d.SendMessage(WM_CLOSE, 0, 0);
  });
  Cmd(ID_DIGITIZER);
  EXPECT_TRUE(open);
  EXPECT_TRUE(PortFree(1));
  EXPECT_EQ(Stored(), "310,460,10,1,9600,7,2,0");
}

TEST_F(QuenzDigitizer, MissingPortAndTheTerminalProgramWithShift) {
  Tablet tablet("");
  Settings("");
  Open();
  driver_->On(142, [&](CDialog& d) {
    plat::test::SetCheck(d, 291, 0);
    plat::test::SetCheck(d, 295, 1);   // COM4: no such device
    plat::test::PressButton(d, 1165);
    EXPECT_FALSE(dynamic_cast<CDegitizerDlg&>(d).Detecting());
  });
  Cmd(ID_DIGITIZER);
  // Two boxes: the request to connect the tablet comes before the port is tried, the failure to
  // open it after.
  ASSERT_EQ(boxes_->boxes().size(), 2u);
  EXPECT_EQ(boxes_->boxes()[1].text, "通信ﾎﾟｰﾄのｵｰﾌﾟﾝに失敗しました。\n指定されている通信ﾎﾟｰﾄが存在しません。");
  EXPECT_EQ(boxes_->boxes()[1].caption, "ｴﾗｰ");
  EXPECT_EQ(tablet.Received(), "");

  // 偶数 on COM2, 9600, 7 bits, 2 stop bits: the terminal gets the port's codes.
  plat::test::InstallChildProgram(Host(std::string(kStart) + "\\tty"));
  const std::string record = Host("C:\\tty-record.txt");
  // Set before the press, because the child program takes over the environment when it is started.
  setenv("ULDRA_CHILD_RECORD", record.c_str(), 1);
  boxes_->Clear();
  driver_->On(142, [&](CDialog& d) {
    plat::test::SetCheck(d, 291, 0);
    plat::test::SetCheck(d, 293, 1);
    plat::test::SetCheck(d, 1151, 0);
    plat::test::SetCheck(d, 1152, 1);
    // Shift is held for this one press, which starts the terminal program instead of the
    // detection.
    Shift(true);
    plat::test::PressButton(d, 1165);
    Shift(false);
    EXPECT_FALSE(dynamic_cast<CDegitizerDlg&>(d).Detecting());
  });
  Cmd(ID_DIGITIZER);
  const auto rec = plat::test::WaitForChildRecord(record);
  unsetenv("ULDRA_CHILD_RECORD");
  // A key that was not recorded is compared as an empty string, so the check fails with a readable
  // message where at() would throw.
  EXPECT_EQ(rec.count("argc") ? rec.at("argc") : "", "1");
  // The single argument is port, speed, data bits, stop bits and parity: COM2, 9600, 7, 2 and the
  // code 2 for even.
  EXPECT_EQ(rec.count("argv1") ? rec.at("argv1") : "", "2,9600,7,2,2");
  ASSERT_EQ(boxes_->boxes().size(), 1u);
  EXPECT_EQ(boxes_->boxes()[0].text, kConnect);
  EXPECT_EQ(tablet.Received(), "");
}

}  // namespace
