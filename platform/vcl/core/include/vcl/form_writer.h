// Writes a component and what it holds as a form description (the format
// is in vcl/form_reader.h): the published properties that are stored and
// differ from their defaults, in the order the classes publish them, then
// the objects inside it. Reading the text back gives the same text again.
#pragma once

#include <string>

#include "vcl/classes.h"
#include "vcl/vcl_api.h"

NESTORA_VCL_API_BEGIN

std::string WriteComponentText(TComponent& root);

NESTORA_VCL_API_END
