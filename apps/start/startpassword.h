// The start password: whether the launcher asks for it, the check of a typed password
// against the stored (hashed) setting, and the rules of a new password.
#pragma once

enum : int { START_PASSWORD_MAX = 31 };  // bytes a typed password may have

// True when the launcher asks for the password: started without a number and the
// setting's flag is 1.
bool StartPasswordAsked(int startNumber);
// 1 when typed (cut to START_PASSWORD_MAX bytes) matches the stored password; anything
// else (no match, or the check could not be made) is 0.
int StartPasswordMatches(const char* typed);
// A new password may hold neither a blank nor a double quote.
bool NewPasswordAllowed(const char* text);
// Stores the new password (flag 1) when the re-entered text equals it exactly. 1 when
// stored; 0 when the texts differ (nothing stored); -1 when storing failed.
int StoreNewPassword(const char* newPassword, const char* reentered);
