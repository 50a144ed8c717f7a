// What nestora_vcl_design exports: it is built with hidden visibility, and
// the declarations of its public headers between these two marks are its API.
#pragma once

#define NESTORA_DESIGN_API_BEGIN _Pragma("GCC visibility push(default)")
#define NESTORA_DESIGN_API_END _Pragma("GCC visibility pop")
