// The print dialog's resource tables (dialog templates), registered once by the program
// or by a test before a dialog of this folder opens.
#pragma once

void RegisterVaro4PrintResources();
