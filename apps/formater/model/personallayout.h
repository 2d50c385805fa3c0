// The personal layout's placeholders: two sets of 100 random numbers of a chosen digit
// count, made only of the digits 2 to 9, and the operator sign, drawn into "STATIC"
// texts that begin with "O", "V1-" or "V2-".
#pragma once
#include <string>

enum : int { PERSONAL_NUMBERS = 100, PERSONAL_SIGN_PLUS = 1190, PERSONAL_SIGN_MINUS = 1191 };

// Fills out[100] for a digit count from the runtime's rand() (15-bit results).
void MakeNumberSet(int digits, int out[PERSONAL_NUMBERS]);
// One number of a set from a raw draw r (0..32767).
int NumberOfDraw(int digits, int r);
// With the sign "-" each pair is ordered so that upper[i] >= lower[i].
void OrderPairs(int upper[PERSONAL_NUMBERS], int lower[PERSONAL_NUMBERS]);

// What a "STATIC" text of the personal layout prints: the sign ("+" for 1190 and for no
// sign, "-" for 1191) when it begins with "O", and the number of the set its "V1-" or
// "V2-" prefix names when the index after it is a decimal number 0..99. Empty parts
// print nothing.
struct PlaceholderText {
  std::string sign;
  std::string number;
};
PlaceholderText ResolvePlaceholder(const char* text, int sign, const int upper[PERSONAL_NUMBERS],
                                   const int lower[PERSONAL_NUMBERS]);
