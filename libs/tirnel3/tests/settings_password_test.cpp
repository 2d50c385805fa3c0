// The start password ([SYSTEM] ﾊﾟｽﾜｰﾄﾞ, stored as a salted hash):
// the "%d,%s" form, the "???" placeholder, hash texts carried through unchanged, clear
// texts never stored, the check, and the one-time match of a clear value from an older
// installation. Each hash costs about a tenth of a second, so the tests make few.
#include <cstring>
#include <string>

#include "settings_fixture.h"

namespace {

class PasswordTest : public SettingsTest {
 protected:
  // The stored value of the key, as the file holds it.
  std::string Stored() {
    const std::string ini = Ini();
    const std::string head = "[SYSTEM]\r\nﾊﾟｽﾜｰﾄﾞ=";
    EXPECT_EQ(ini.compare(0, head.size(), head), 0) << ini;
    EXPECT_EQ(ini.substr(ini.size() - 2), "\r\n");
    return ini.substr(head.size(), ini.size() - head.size() - 2);
  }
};

TEST_F(PasswordTest, GetterOnPlaceholderAndDefaults) {
  struct Case {
    const char* stored;  // nullptr: key absent
    int flag;
    const char* text;
  };
  const Case cases[] = {
      {nullptr, 0, ""}, {"1,???", 1, ""}, {"0,???", 0, ""}, {"1", 1, ""},       {"1,,x", 1, ""},
      {"", 0, ""},      {"abc,pw", 0, "pw"}, {"2,old,tail", 2, "old"}, {"1,????", 1, "????"},
  };
  for (const auto& c : cases) {
    if (c.stored)
      PutIni(PasswordTest::OneKey("SYSTEM", "ﾊﾟｽﾜｰﾄﾞ", c.stored));
    else
      RemoveIni();
    char buf[100];
    memset(buf, 'X', sizeof buf);
    EXPECT_EQ(GetPaswordIni(buf), c.flag) << (c.stored ? c.stored : "(absent)");
    EXPECT_STREQ(buf, c.text) << (c.stored ? c.stored : "(absent)");
    CString s("junk");
    EXPECT_EQ(GetPaswordIni(&s), c.flag);
    EXPECT_EQ(s.str(), c.text);
  }
}

TEST_F(PasswordTest, EmptyPasswordIsStoredAsThePlaceholder) {
  EXPECT_NE(SetPaswordIni(0, ""), 0);
  EXPECT_EQ(Ini(), OneKey("SYSTEM", "ﾊﾟｽﾜｰﾄﾞ", "0,???"));
  EXPECT_NE(SetPaswordIni(1, nullptr), 0);
  EXPECT_EQ(Ini(), OneKey("SYSTEM", "ﾊﾟｽﾜｰﾄﾞ", "1,???"));
  char buf[100];
  EXPECT_EQ(GetPaswordIni(buf), 1);
  EXPECT_STREQ(buf, "");
  // No password: only an empty typed text matches, and no hash is made for it.
  EXPECT_EQ(CheckPaswordIni(""), 1);
  EXPECT_EQ(CheckPaswordIni(nullptr), 1);
  EXPECT_EQ(CheckPaswordIni("x"), 0);
  EXPECT_EQ(Ini(), OneKey("SYSTEM", "ﾊﾟｽﾜｰﾄﾞ", "1,???"));
}

TEST_F(PasswordTest, ClearTextIsHashedAndCarriedThroughAndChecked) {
  EXPECT_NE(SetPaswordIni(1, "secret7"), 0);
  const std::string stored = Stored();
  ASSERT_EQ(stored.substr(0, 2), "1,");
  const std::string hash = stored.substr(2);
  EXPECT_EQ(IsPasswordHashText(hash.c_str()), 1);
  EXPECT_EQ(hash.size(), (size_t)PASSWORD_HASH_TEXT_LEN);
  EXPECT_EQ(hash.find(','), std::string::npos);
  EXPECT_EQ(hash.find(' '), std::string::npos);
  EXPECT_EQ(hash.find("secret7"), std::string::npos);
  EXPECT_LE(stored.size(), 99u);  // fits the 100-byte reading buffer

  // The getter hands the hash on unchanged; the settings program writes it back as it is.
  char buf[100];
  EXPECT_EQ(GetPaswordIni(buf), 1);
  EXPECT_EQ(std::string(buf), hash);
  EXPECT_NE(SetPaswordIni(0, buf), 0);
  EXPECT_EQ(Ini(), OneKey("SYSTEM", "ﾊﾟｽﾜｰﾄﾞ", "0," + hash));

  EXPECT_EQ(CheckPaswordIni("secret7"), 1);
  EXPECT_EQ(CheckPaswordIni("secret8"), 0);
  EXPECT_EQ(CheckPaswordIni(""), 0);
  EXPECT_EQ(Ini(), OneKey("SYSTEM", "ﾊﾟｽﾜｰﾄﾞ", "0," + hash));  // checks never rewrite a hash
}

TEST_F(PasswordTest, ClearValueOfAnOlderInstallationMatchesOnceThenIsAHash) {
  PutIni(OneKey("SYSTEM", "ﾊﾟｽﾜｰﾄﾞ", "1,oldpw"));
  EXPECT_EQ(CheckPaswordIni("oldpx"), 0);
  EXPECT_EQ(CheckPaswordIni("oldp"), 0);
  EXPECT_EQ(CheckPaswordIni("oldpw "), 0);
  EXPECT_EQ(Ini(), OneKey("SYSTEM", "ﾊﾟｽﾜｰﾄﾞ", "1,oldpw"));  // a failed check changes nothing

  EXPECT_EQ(CheckPaswordIni("oldpw"), 1);
  const std::string stored = Stored();
  ASSERT_EQ(stored.substr(0, 2), "1,");  // flag kept
  EXPECT_EQ(IsPasswordHashText(stored.substr(2).c_str()), 1);
  EXPECT_EQ(stored.find("oldpw"), std::string::npos);
  // The same password still opens, now through the hash.
  EXPECT_EQ(CheckPaswordIni("oldpw"), 1);
}

TEST_F(PasswordTest, HashTextShape) {
  char h[PASSWORD_HASH_TEXT_SIZE];
  ASSERT_EQ(MakePasswordHashText("ﾊﾟｽ漢字", h, sizeof h), 1);
  EXPECT_EQ(strlen(h), (size_t)PASSWORD_HASH_TEXT_LEN);
  EXPECT_EQ(std::string(h).substr(0, 7), "$ULPW1$");
  EXPECT_EQ(CheckPasswordText(h, "ﾊﾟｽ漢字"), 1);
  // A fresh salt each time: two hashes of one password differ.
  char h2[PASSWORD_HASH_TEXT_SIZE];
  ASSERT_EQ(MakePasswordHashText("ﾊﾟｽ漢字", h2, sizeof h2), 1);
  EXPECT_STRNE(h, h2);

  // Not hash texts: clear passwords, damaged or re-shaped hash texts.
  std::string good = h;
  const std::string bad[] = {
      "",
      "???",
      "password",
      "$ULPW1$",
      good.substr(0, good.size() - 1),
      good + "A",
      "$ULPW2$" + good.substr(7),
      good.substr(0, 29) + "," + good.substr(30),  // the separator replaced
      good.substr(0, 10) + "*" + good.substr(11),  // outside the alphabet
  };
  for (const auto& b : bad) EXPECT_EQ(IsPasswordHashText(b.c_str()), 0) << b;
  EXPECT_EQ(IsPasswordHashText(nullptr), 0);

  // A buffer too small for a hash text gets nothing.
  char small[PASSWORD_HASH_TEXT_SIZE - 1] = "junk";
  EXPECT_EQ(MakePasswordHashText("x", small, sizeof small), 0);
  EXPECT_STREQ(small, "");

  // Clear and empty stored texts compare byte for byte, without hashing.
  EXPECT_EQ(CheckPasswordText("abc", "abc"), 1);
  EXPECT_EQ(CheckPasswordText("abc", "ABC"), 0);
  EXPECT_EQ(CheckPasswordText("", ""), 1);
  EXPECT_EQ(CheckPasswordText(nullptr, ""), 1);
  EXPECT_EQ(CheckPasswordText("", "a"), 0);
}

}  // namespace
