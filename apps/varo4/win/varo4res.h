#pragma once
// Hands varo4's resource tables to the window layer (once).
void RegisterVaro4Resources();
