// Message boxes: the answerer, the shower, the fallback and the test script.
#include "plat/msgbox.h"

#include <gtest/gtest.h>

#include "plat/strres.h"

namespace {

// Shift-JIS bytes, the encoding the records keep; the standard error test looks for the same word
// in UTF-8.
const char kErrorCaption[] = "\x83\x47\x83\x89\x81\x5b";  // エラー

TEST(MessageBox, DefaultButtons) {
  // The low bits pick the button set and the 0x300 bits the default position, counted from zero:
  // MB_YESNOCANCEL | MB_DEFBUTTON2 is position 1 of Yes, No, Cancel, so IDNO. Icon bits change
  // nothing.
  struct { UINT type; int want; } cases[] = {
      {MB_OK, IDOK},
      {MB_OK | MB_DEFBUTTON2, IDOK},  // no second button: the first
      {MB_OKCANCEL, IDOK},
      {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
      {MB_YESNO | MB_ICONQUESTION, IDYES},
      {MB_YESNO | MB_DEFBUTTON2, IDNO},
      {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
      {MB_YESNOCANCEL | MB_DEFBUTTON2, IDNO},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, IDIGNORE},
      {MB_RETRYCANCEL, IDRETRY},
      {MB_RETRYCANCEL | MB_DEFBUTTON2 | MB_ICONSTOP, IDCANCEL},
      {MB_YESNO | 0x300, IDYES},  // a fourth default button: the first
  };
  for (const auto& c : cases) EXPECT_EQ(plat::DefaultButton(c.type), c.want) << c.type;
}

TEST(MessageBox, ScriptRecordsAndAnswers) {
  plat::SetProgramTitle("varo4");
  // Takes over every box until it goes out of scope; queued answers are used first in, first out.
  plat::MessageBoxScript script;
  script.Answer(IDNO);
  script.Answer(IDCANCEL);
  EXPECT_EQ(MessageBox(nullptr, "first?", "Q", MB_YESNO), IDNO);
  EXPECT_EQ(MessageBox(nullptr, "second", nullptr, MB_OKCANCEL), IDCANCEL);
  // Answers run out: the default button.
  EXPECT_EQ(MessageBox(nullptr, "third", "Q", MB_YESNO | MB_DEFBUTTON2), IDNO);
  // AfxMessageBox gets no icon here, yet the records below show one added to suit the buttons: a
  // question mark for MB_YESNO, an exclamation mark for MB_OK.
  EXPECT_EQ(AfxMessageBox("fourth", MB_YESNO), IDYES);
  EXPECT_EQ(AfxMessageBox("fifth"), IDOK);
  ASSERT_EQ(script.boxes().size(), 5u);
  EXPECT_EQ(script.boxes()[0].text, "first?");
  EXPECT_EQ(script.boxes()[0].caption, "Q");
  EXPECT_EQ(script.boxes()[0].type, (UINT)MB_YESNO);
  EXPECT_EQ(script.boxes()[1].caption, kErrorCaption);  // no caption: "エラー"
  EXPECT_EQ(script.boxes()[3].caption, "varo4");          // the program title
  EXPECT_EQ(script.boxes()[3].type, (UINT)(MB_YESNO | MB_ICONQUESTION));
  EXPECT_EQ(script.boxes()[4].type, (UINT)(MB_OK | MB_ICONEXCLAMATION));
  EXPECT_EQ(script.boxes()[4].owner, nullptr);
  // Records restart at index 0 after this, so the next box is boxes()[0].
  script.Clear();
  EXPECT_TRUE(script.boxes().empty());
  EXPECT_EQ(MessageBox(nullptr, nullptr, "c", MB_OK), IDOK);
  EXPECT_EQ(script.boxes()[0].text, "");
}

TEST(MessageBox, AnswererBeforeShowerBeforeStderr) {
  int shown = 0;
  // Returns IDRETRY while the boxes below default to IDCANCEL, so the result alone tells who
  // answered.
  plat::SetMessageBoxShower([&](const plat::MessageBoxRecord& box) {
    shown++;
    return IDRETRY;
  });
  {
    plat::MessageBoxScript script;
    EXPECT_EQ(MessageBox(nullptr, "x", "y", MB_RETRYCANCEL | MB_DEFBUTTON2), IDCANCEL);
    EXPECT_EQ(shown, 0);
  }
  // The script removed itself: the shower answers.
  EXPECT_EQ(MessageBox(nullptr, "x", "y", MB_RETRYCANCEL | MB_DEFBUTTON2), IDRETRY);
  EXPECT_EQ(shown, 1);
  // An empty function uninstalls the shower, which must not outlive shown, captured by reference.
  plat::SetMessageBoxShower({});
  // Neither: standard error and the default button.
  testing::internal::CaptureStderr();
  // The text goes in as Shift-JIS and comes out on standard error as UTF-8.
  EXPECT_EQ(MessageBox(nullptr, "\x8C\xA9\x90\xCF", nullptr, MB_YESNO | MB_DEFBUTTON2), IDNO);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("見積"), std::string::npos) << err;
  EXPECT_NE(err.find("エラー"), std::string::npos) << err;
}

TEST(MessageBox, PromptFromStringResourceAndBeep) {
  plat::SetStringLoader([](unsigned id, std::string& out) {
    out = "prompt " + std::to_string(id);
    return true;
  });
  plat::MessageBoxScript script;
  // The unsigned argument is a string id, which the loader turns into the text.
  AfxMessageBox(42u, MB_OKCANCEL);
  ASSERT_EQ(script.boxes().size(), 1u);
  EXPECT_EQ(script.boxes()[0].text, "prompt 42");
  plat::SetStringLoader({});
  // Holds the type plus one, so that 0 means no beep even for MB_OK, which is itself 0.
  UINT beeped = 0;
  plat::SetMessageBeeper([&](UINT t) { beeped = t + 1; });
  MessageBeep(MB_ICONHAND);
  EXPECT_EQ(beeped, (UINT)MB_ICONHAND + 1);
  plat::SetMessageBeeper({});
  MessageBeep(MB_OK);  // nothing installed: nothing happens
}

}  // namespace
