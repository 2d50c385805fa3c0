// The start password against the stored hash, and the rules of a new one.
#include "startfixture.h"
#include "startpassword.h"
#include "tirnel3/password.h"
#include "tirnel3/settings.h"

// Checks when the start password is asked, how typed text is compared with the stored one, and how
// a new one is accepted and stored. The tests share the settings file: most store a password
// through SetPaswordIni, others write the raw setting to reach states that call would not show.
class StartPasswordTest : public StartFixture {};

TEST_F(StartPasswordTest, AskedOnlyWithFlagAndWithoutNumber) {
  ASSERT_TRUE(SetPaswordIni(1, "Secret1"));
  EXPECT_TRUE(StartPasswordAsked(0));
  EXPECT_FALSE(StartPasswordAsked(1));  // back from another program
  ASSERT_TRUE(SetPaswordIni(0, "Secret1"));
  EXPECT_FALSE(StartPasswordAsked(0));
  WriteSettings("");  // no setting at all: "0,???"
  EXPECT_FALSE(StartPasswordAsked(0));
}

TEST_F(StartPasswordTest, TypedPasswordAgainstTheStoredHash) {
  ASSERT_TRUE(SetPaswordIni(1, "Secret1"));
  char stored[100] = {};
  GetPaswordIni(stored);
  EXPECT_TRUE(IsPasswordHashText(stored)) << "never stored in the clear";
  EXPECT_EQ(StartPasswordMatches("Secret1"), 1);
  EXPECT_EQ(StartPasswordMatches("secret1"), 0);  // letter case counts
  EXPECT_EQ(StartPasswordMatches(""), 0);
  EXPECT_EQ(StartPasswordMatches("Secret12"), 0);
}

TEST_F(StartPasswordTest, EmptyStoredPasswordAcceptsAnEmptyField) {
  WriteSettings("[SYSTEM]\r\nﾊﾟｽﾜｰﾄﾞ=1,???\r\n");
  EXPECT_TRUE(StartPasswordAsked(0));
  EXPECT_EQ(StartPasswordMatches(""), 1);
  EXPECT_EQ(StartPasswordMatches("x"), 0);
}

TEST_F(StartPasswordTest, TypedTextCountsUpTo31Bytes) {
  const std::string p31(31, 'a');
  ASSERT_TRUE(SetPaswordIni(1, p31.c_str()));
  EXPECT_EQ(StartPasswordMatches(p31.c_str()), 1);
  // 33 characters are typed, but only the first 31 are compared, so they match.
  EXPECT_EQ(StartPasswordMatches((p31 + "zz").c_str()), 1);  // the field holds 31 bytes
  // 30 of the 31 characters fail, so a mere beginning of the password is not enough.
  EXPECT_EQ(StartPasswordMatches(p31.substr(0, 30).c_str()), 0);
}

TEST_F(StartPasswordTest, NewPasswordRules) {
  EXPECT_TRUE(NewPasswordAllowed("abc,def"));
  EXPECT_TRUE(NewPasswordAllowed(""));
  EXPECT_TRUE(NewPasswordAllowed("積算"));
  EXPECT_FALSE(NewPasswordAllowed("ab c"));
  EXPECT_FALSE(NewPasswordAllowed("ab\"c"));
}

TEST_F(StartPasswordTest, ChangeStoredOnlyWhenReentryMatches) {
  ASSERT_TRUE(SetPaswordIni(1, "old"));
  // A failed re-entry returns 0 and must leave the old password in force.
  EXPECT_EQ(StoreNewPassword("new1", "new2"), 0);
  EXPECT_EQ(StartPasswordMatches("old"), 1);
  EXPECT_EQ(StoreNewPassword("a,b", "a,b"), 1);
  EXPECT_EQ(StartPasswordMatches("a,b"), 1);  // the whole text, comma and all
  EXPECT_EQ(StartPasswordMatches("a"), 0);
  EXPECT_EQ(StoreNewPassword("", ""), 1);
  EXPECT_NE(suite_->Read("C:\\ULDRA\\start\\pirsel1.ini").find("ﾊﾟｽﾜｰﾄﾞ=1,???"), std::string::npos);
  EXPECT_EQ(StartPasswordMatches(""), 1);
}
