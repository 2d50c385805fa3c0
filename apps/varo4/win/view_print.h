// The print command's dialog: the print dialog opened on the prepared print copies.
#pragma once

class CVaro4View;
struct PrintCopySet;

// Runs the print dialog on the copies (their texts in batch run mode); returns 1.
int RunMituPrnDialog(CVaro4View* view, const PrintCopySet* set);
