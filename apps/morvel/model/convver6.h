// The conversion from version 6: its data are in the current formats, so every file is
// copied as it is.
#pragma once
#include <string>

#include "convrun.h"

// 1 when the run reached its end (the target holds the converted data), 0 when it
// refused or stopped (the target as it was; the message shown).
int ConvertVer6(HWND owner, const ConvStatus& status, const std::string& target, const std::string& source,
                ConvReport* report = nullptr);

bool CopyDataFiles(ConvRun& run);
bool CopyHolderFiles(ConvRun& run);
bool CopyDocFiles(ConvRun& run);
bool CopyRzxFiles(ConvRun& run);
bool CopyMstFiles(ConvRun& run, const std::string& target, const std::string& source);
bool CopyProgramIniFiles(ConvRun& run, const std::string& target, const std::string& source);
// The target's company information from the source's settings file, written into the
// staged copy of the target's pirsel1.ini (the other settings stay as they are).
bool StageJishaInfo(ConvRun& run);
