// Copies of an estimate's file set with their undo, shared by the moves and copies.
#pragma once
#include <string>
#include <vector>

// Copies the files of estimate stem ss in folder sf to stem ts in folder tf: with
// allStemFiles (moves) every file of the stem, else the six sheet files, the drawings
// 1..25 of the suite's drawing kind and the two documents. Each target made is appended to
// made. On the first failure reports it, removes what this call made and returns 0.
int CopyEstimateSet(const std::string& sf, const std::string& ss, const std::string& tf,
                    const std::string& ts, bool allStemFiles, std::vector<std::string>* made);
// Reports a failed copy of an estimate's file name under its kind's caption; returns 0.
int ReportEstimateCopyFailure(const std::string& name);
// Removes the files listed (those a failed transfer had made).
void RemoveMade(const std::vector<std::string>& made);
// Deletes the files of a name list in folder; 1 when every one went.
int DeleteNames(const std::string& folder, const std::vector<std::string>& names);
// Reports a target whose files already exist; returns 0.
int RefuseExistingTarget(const std::string& what);
