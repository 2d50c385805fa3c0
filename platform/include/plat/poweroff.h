// Powering the machine off when the user asked for it on leaving the suite.
//
// The request goes to the desktop session's login manager (logind's PowerOff on the
// system bus, not forced, without an authorisation prompt): the session ends its
// applications and powers off as its own power-off does. Nothing runs through a shell.
//
// Tests replace the request: a handler installed in the process; a program a test starts
// takes the test support's own power-off in place of this one (platform/testsupport/seams).
#pragma once
#include <functional>

namespace plat {

// True when the request was accepted; false when it was refused or could not be made.
bool RequestPowerOff();

// A test's recorder in place of the request (an empty function removes it).
using PowerOffHandler = std::function<bool()>;
void SetPowerOffHandler(PowerOffHandler handler);

}  // namespace plat
