// What the envelope, postcard and address-label dialogs decide, apart from their windows:
// the envelope kinds, which of them a printer offers as its own paper, the enclosure
// stamp's choices and the print offsets as centimetres and millimetres.
#pragma once
#include <string>
#include <vector>

#include "addressprint/placement.h"

// Envelope kinds 1..14 (長形 1..5, 角形 6..14).
enum { kEnvelopeKinds = 14 };
const char* FuutouKindLabel(int kind);  // "" outside 1..14

// A printer's paper, and the kinds it prints on its own envelope papers (enabled[k] for
// kind k, 1..14): the address printing's rule.
using addressprint::DeviceFuutouKinds;
using addressprint::FuutouPaper;

// Enclosure stamp choices 0..7: the combo text; the frame switch (1 for the four framed ones).
enum { kZaichuuChoices = 8, kZaichuuMaxBytes = 40 };
const char* ZaichuuChoiceText(int choice);
int ZaichuuFrameOf(int choice);

// An envelope offset in 0.1 mm as the dialog shows it: whole centimetres with the sign and
// the millimetre digit. A value between -10 and -1 cm shows "-0" so that the sign survives.
void SplitFuutouOffset(int value, std::string* cm, std::string* mm);
// The offset from the two texts: centimetres x 100 + millimetres x 10, the millimetres
// taking the sign of the centimetres ("-0" counts as negative).
int JoinFuutouOffset(const std::string& cm, const std::string& mm);
