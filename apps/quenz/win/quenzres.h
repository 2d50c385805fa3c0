#pragma once
// Hands the settings program's resource tables to the window layer (once).
void RegisterQuenzResources();
