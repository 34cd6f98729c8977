// <windows.h> for the layer's files: include this instead of it.
//
// windows.h turns names such as SetCurrentDirectory into macros for their
// A or W forms, which would rename the platform interface's methods of the
// same name in every file that sees both.
#pragma once

#include <windows.h>

#undef SetCurrentDirectory
