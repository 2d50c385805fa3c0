// The shelf screen's 保管 (pending operation 14) and 復元 (15) on a clicked year, group
// or customer. Each runs its dialog, then saves or restores with the wait cursor, and
// works on the program's cabinet state; the caller repaints its panes afterwards.
#pragma once

class CWnd;

void FdSaveYear(CWnd* owner, int yearIndex);
void FdSaveGrp(CWnd* owner, int yearIndex, int grpSlot);
void FdSaveTan(CWnd* owner, int yearIndex, int grpSlot, int tanSlot);
void FdRestoreYear(CWnd* owner, int yearIndex);
void FdRestoreGrp(CWnd* owner, int yearIndex, int grpSlot);
void FdRestoreTan(CWnd* owner, int yearIndex, int grpSlot, int tanSlot);
