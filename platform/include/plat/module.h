// The module (the program or a shared library) that holds a given address: for a library
// that needs its own file, as a Windows library asks for its module's file name.
#pragma once
#include <string>

namespace plat {

// Suite path of the file of the module that holds address ("C:\ULDRA\lib\libQorvex.so");
// named through Z: when no drive holds it, as GetModuleFileName does; "" when the address
// lies in no module.
std::string ModuleFileOf(const void* address);
// The load address of that module: the same for every address inside it, different for
// two copies of one library; nullptr when the address lies in no module.
const void* ModuleBaseOf(const void* address);

}  // namespace plat
