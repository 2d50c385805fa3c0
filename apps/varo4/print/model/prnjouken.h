// The conditions document of an estimate: a file <data folder><stem>.WVZ that begins with
// the ten bytes "PRASKOVELD".
#pragma once

// 1 when the file opens and its first ten bytes are the magic (case counts).
int IsJoukenDocument(const char* path);
