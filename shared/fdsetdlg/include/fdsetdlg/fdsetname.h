// The name of a set on a removable disk as the user types it.
#pragma once

// True when a typed set name names a file of the disk and nothing else: not empty, not
// "." or "..", and without separators, a drive colon, wildcards or quotes.
bool IsPlainSetName(const char* name);
