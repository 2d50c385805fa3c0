// The start password, [SYSTEM] ﾊﾟｽﾜｰﾄﾞ of the suite settings file, stored as a salted
// hash and never in the clear.
//
// A hash text is "$ULPW1$" + the salt (16 bytes) + "$" + the hash (32 bytes), salt and
// hash in URL-safe base64 without padding: 73 ASCII characters, no comma, no blank, so
// that "%d,%s" with it fits the setting's 100-byte buffer and reads back as one field.
// Version 1 is Argon2id (libsodium crypto_pwhash) with 2 passes over 64 MiB.
#pragma once

// Bytes of a hash text, and the buffer size that holds one with its terminator.
enum : int { PASSWORD_HASH_TEXT_LEN = 73, PASSWORD_HASH_TEXT_SIZE = 74 };

// 1 when text is a well-formed hash text (marker, both parts of the exact length and
// alphabet), else 0. The marker and the exact shape keep it apart from any plausible
// clear password.
int IsPasswordHashText(const char* text);

// Hashes password (null = "") with a fresh random salt into buf (at least
// PASSWORD_HASH_TEXT_SIZE bytes). 1 on success; 0 and an empty buf when hashing failed.
int MakePasswordHashText(const char* password, char* buf, int size);

// Compares a typed password with a stored text as GetPaswordIni gives it: empty (no
// password; matches only an empty typed text), a hash text, or a clear password from an
// older installation (matched byte for byte). The comparison takes the same time
// whatever bytes differ. 1 = match, 0 = no match, -1 = the check could not be made
// (hashing failed); treat anything but 1 as a refusal.
int CheckPasswordText(const char* stored, const char* typed);

// The launcher's check in place of comparing texts: reads [SYSTEM] ﾊﾟｽﾜｰﾄﾞ of pirsel1.ini
// anew and compares typed (null = "") with it as CheckPasswordText does; the flag is not
// consulted (the launcher asks only when GetPaswordIni returns 1). When the stored text is
// a clear password and it matches, it is rewritten as a hash of typed (flag kept), so a
// clear value matches once in its clear form and never stays in the file.
// 1 = match, 0 = no match, -1 = the check could not be made.
int CheckPaswordIni(const char* typed);
