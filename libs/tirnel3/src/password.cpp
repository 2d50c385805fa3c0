// Start-password hashing and checking: the start password is kept as a salted hash.
#include "tirnel3/password.h"

#include <sodium.h>

#include <cstring>
#include <string>

#include "tirnel3/settings_general.h"

namespace {

const char kMarker[] = "$ULPW1$";
constexpr size_t kMarkerLen = sizeof kMarker - 1;
constexpr size_t kSaltBytes = 16;
constexpr size_t kHashBytes = 32;
constexpr size_t kSaltChars = 22;  // base64 without padding of 16 bytes
constexpr size_t kHashChars = 43;  // of 32 bytes
constexpr int kVariant = sodium_base64_VARIANT_URLSAFE_NO_PADDING;
// Version 1 parameters, fixed here rather than taken from the library's "interactive"
// constants, so that a newer library still checks the texts already stored.
constexpr unsigned long long kOpsLimit = 2;
constexpr size_t kMemLimit = 64u * 1024u * 1024u;

static_assert(kSaltBytes == crypto_pwhash_SALTBYTES);
static_assert(kMarkerLen + kSaltChars + 1 + kHashChars == PASSWORD_HASH_TEXT_LEN);

bool SodiumReady() {
  static const bool ok = sodium_init() >= 0;
  return ok;
}

bool Hash(const char* password, const unsigned char* salt, unsigned char* out) {
  if (!SodiumReady()) return false;
  const char* p = password ? password : "";
  return crypto_pwhash(out, kHashBytes, p, strlen(p), salt, kOpsLimit, kMemLimit,
                       crypto_pwhash_ALG_ARGON2ID13) == 0;
}

bool Decode(const char* text, size_t len, unsigned char* out, size_t outLen) {
  size_t got = 0;
  const char* end = nullptr;
  if (sodium_base642bin(out, outLen, text, len, nullptr, &got, &end, kVariant) != 0) return false;
  return got == outLen && end == text + len;
}

// Splits a hash text into salt and hash; false when it is not one.
bool ParseHashText(const char* text, unsigned char* salt, unsigned char* hash) {
  if (!text || strlen(text) != PASSWORD_HASH_TEXT_LEN) return false;
  if (memcmp(text, kMarker, kMarkerLen) != 0) return false;
  const char* s = text + kMarkerLen;
  if (s[kSaltChars] != '$') return false;
  if (!SodiumReady()) return false;
  return Decode(s, kSaltChars, salt, kSaltBytes) &&
         Decode(s + kSaltChars + 1, kHashChars, hash, kHashBytes);
}

// Equality of two texts in a time that does not depend on where they differ.
bool SameText(const char* a, const char* b) {
  if (!SodiumReady()) return strcmp(a, b) == 0;
  unsigned char da[32], db[32];
  crypto_generichash(da, sizeof da, (const unsigned char*)a, strlen(a), nullptr, 0);
  crypto_generichash(db, sizeof db, (const unsigned char*)b, strlen(b), nullptr, 0);
  return sodium_memcmp(da, db, sizeof da) == 0;
}

}  // namespace

int IsPasswordHashText(const char* text) {
  unsigned char salt[kSaltBytes], hash[kHashBytes];
  return ParseHashText(text, salt, hash) ? 1 : 0;
}

int MakePasswordHashText(const char* password, char* buf, int size) {
  if (!buf || size <= 0) return 0;
  buf[0] = '\0';
  if (size < PASSWORD_HASH_TEXT_SIZE || !SodiumReady()) return 0;
  unsigned char salt[kSaltBytes], hash[kHashBytes];
  randombytes_buf(salt, sizeof salt);
  if (!Hash(password, salt, hash)) return 0;
  std::string text = kMarker;
  char enc[64];
  sodium_bin2base64(enc, sizeof enc, salt, sizeof salt, kVariant);
  text += enc;
  text += '$';
  sodium_bin2base64(enc, sizeof enc, hash, sizeof hash, kVariant);
  text += enc;
  sodium_memzero(hash, sizeof hash);
  if (text.size() != PASSWORD_HASH_TEXT_LEN) return 0;
  memcpy(buf, text.c_str(), text.size() + 1);
  return 1;
}

int CheckPasswordText(const char* stored, const char* typed) {
  const char* s = stored ? stored : "";
  const char* t = typed ? typed : "";
  unsigned char salt[kSaltBytes], want[kHashBytes], got[kHashBytes];
  if (ParseHashText(s, salt, want)) {
    if (!Hash(t, salt, got)) return -1;
    int same = sodium_memcmp(got, want, kHashBytes) == 0;
    sodium_memzero(got, sizeof got);
    return same ? 1 : 0;
  }
  // No password ("???" reads as empty) or a clear one from an older installation.
  return SameText(s, t) ? 1 : 0;
}

int CheckPaswordIni(const char* typed) {
  char stored[100];
  const int flag = GetPaswordIni(stored);
  const int result = CheckPasswordText(stored, typed);
  if (result == 1 && stored[0] != '\0' && !IsPasswordHashText(stored)) {
    // A clear password of an older installation: it has matched, so replace it now.
    SetPaswordIni(flag, typed ? typed : "");
  }
  sodium_memzero(stored, sizeof stored);
  return result;
}
