// The company information: the sheet "自社名設定" with its pages メイン (set 1 and the logo),
// サブ (set 2), 属性 (the attribute rows) and ｲﾒｰｼﾞ (the preview), and dialog 160
// "サブ自社情報" for sets 2..6. The pages hold what they show; the command loads and writes.
#pragma once
#include <string>

#include "jishainfo.h"
#include "pictureframe.h"
#include "plat/propsheet.h"

class CJishaInfoPage4;

// Pages 1 and 2: eight lines and the footer of one set.
class CJishaTextPage : public CPropertyPage {
 public:
  CJishaTextPage(UINT templateId, int set) : CPropertyPage(templateId), m_set(set) {}
  BOOL OnInitDialog() override;
  BOOL OnKillActive() override;
  void OnOK() override;

  JishaText m_text;
  CJishaInfoPage4* m_preview = nullptr;

 protected:
  void ReadBack();
  int m_set;
};

class CJishaInfoPage1 : public CJishaTextPage {
 public:
  CJishaInfoPage1();
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  void OnLogoEdit();
  // The file dialog for another editor, stored on OK; 1 when one was chosen.
  int ChooseLogoEditor();
  // Starts the editor on logo.bmp; 1 when started, else the start's failure code.
  int StartLogoEditor(const std::string& program, const std::string& logo);

 private:
  CQuenzPictureFrame m_logo;
};

class CJishaInfoPage2 : public CJishaTextPage {
 public:
  CJishaInfoPage2();
};

class CJishaInfoPage3 : public CPropertyPage {
 public:
  CJishaInfoPage3();
  BOOL OnInitDialog() override;
  BOOL OnKillActive() override;
  void OnOK() override;

  static const char* ColourName(int colour) { return JishaColourName(colour); }
  static int ColourOfName(const char* name) { return JishaColourOfName(name ? name : ""); }
  static int FontKindOfFace(const char* face) { return JishaFontKindOfFace(face ? face : ""); }

  JishaAttr m_attr[kJishaAttrCount];
  JishaAttr m_footer;
  CJishaInfoPage4* m_preview = nullptr;

 private:
  void ReadBack();
};

class CJishaPreviewFrame;
class CJishaInfoPage4 : public CPropertyPage {
 public:
  CJishaInfoPage4();
  ~CJishaInfoPage4() override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  // Draws the chosen set into a pw x ph area of dc.
  void DrawPreview(HDC dc, int pw, int ph);

  JishaText m_sets[2];
  JishaAttr m_attr[kJishaAttrCount];
  int m_choice = 1;   // 1 main, 2 sub
  int m_width = 0, m_height = 0;

 private:
  CJishaPreviewFrame* m_frame = nullptr;
};

class CJishaInfo : public CPropertySheet {
 public:
  explicit CJishaInfo(const char* caption);
  CJishaInfoPage1 m_page1;
  CJishaInfoPage2 m_page2;
  CJishaInfoPage3 m_page3;
  CJishaInfoPage4 m_page4;
};

class CSubJishaInfoDlg : public CDialog {
 public:
  explicit CSubJishaInfoDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  void OnOK() override;
  void StoreSet();
  void ShowSet(int shown);

  JishaText m_sets[kJishaSubSets];   // sets 2..6
  int m_shown = 1;                   // 1..5

};

// The logo picture of the layout folder; when it is missing the installation's default
// ("bmp\logo.bmp" of the current folder, else logo.bmp of the bitmap folder) is copied there.
std::string JishaLogoPath();
void EnsureJishaLogo();
