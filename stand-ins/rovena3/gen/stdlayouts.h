// The standard layouts a new installation starts with (data/install/LAYOUT): a layout of
// groups 1 and 2 for every page kind, the personal layout "私のﾚｲｱｳﾄ.lyt", the logo
// bitmap and the group names of layout.ini. Written through the library's own writers,
// so that the committed files are exactly what the generator makes.
#pragma once

namespace rovena3 {
// Writes every file into the suite folder (made when missing); 1 when all were written.
int MakeStandardLayouts(const char* folder);
}  // namespace rovena3
